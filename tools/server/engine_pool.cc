#include "server/engine_pool.h"

#include <exception>
#include <utility>

namespace vokadic::server {

EnginePool::EnginePool(const std::vector<Engine>& engines) {
  for (const Engine& engine : engines) {
    calls_.push_back(
        std::make_unique<frontend::EngineCalls>(engine, frontend::EngineCalls::Browsing::kFresh));
  }
  for (const auto& calls : calls_) threads_.emplace_back([this, one = calls.get()] { Loop(one); });
}

EnginePool::~EnginePool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void EnginePool::Submit(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
  }
  ready_.notify_one();
}

void EnginePool::SetHandOver(HandOver handOver) {
  std::lock_guard<std::mutex> lock(mutex_);
  handOver_ = std::move(handOver);
}

uint64_t EnginePool::completed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return completed_;
}

uint64_t EnginePool::failed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

void EnginePool::Loop(frontend::EngineCalls* calls) {
  Job job;
  HandOver handOver;
  bool ran = false, threw = false;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The last job counted under the lock the next one is taken with.
      if (ran) {
        ++completed_;
        if (threw) ++failed_;
        ran = threw = false;
      }
      // One job at a time: an engine that is free takes the next one at
      // once, while the others work on theirs.
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left
      job = std::move(queue_.front());
      queue_.pop_front();
      handOver = handOver_;
    }
    ran = true;
    try {
      job->Run(*calls);
    } catch (const std::exception&) {
      threw = true;
      job.reset();
      continue;
    }
    // Each answer goes out as soon as it is ready.
    if (handOver) {
      handOver(std::move(job));
    } else {
      job->Finish();
      job.reset();
    }
  }
}

}  // namespace vokadic::server

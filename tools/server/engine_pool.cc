#include "server/engine_pool.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace vokadic::server {
namespace {

// The engine the calling thread holds, and whose pool it is of.
thread_local const EnginePool* tHeldPool = nullptr;
thread_local frontend::EngineCalls* tHeldCalls = nullptr;

}  // namespace

EnginePool::EnginePool(const std::vector<Engine>& engines, size_t held)
    : held_(std::min(held, engines.size())) {
  for (const Engine& engine : engines) {
    calls_.push_back(
        std::make_unique<frontend::EngineCalls>(engine, frontend::EngineCalls::Browsing::kFresh));
  }
  for (size_t k = held_; k < calls_.size(); ++k) {
    threads_.emplace_back([this, one = calls_[k].get()] { Loop(one); });
  }
}

EnginePool::~EnginePool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

bool EnginePool::RunCounted(EngineJob* job, frontend::EngineCalls* calls) {
  bool ran = true;
  try {
    job->Run(*calls);
  } catch (const std::exception&) {
    ran = false;
  }
  completed_.fetch_add(1, std::memory_order_relaxed);
  if (!ran) failed_.fetch_add(1, std::memory_order_relaxed);
  return ran;
}

void EnginePool::Submit(Job job) {
  if (tHeldPool == this) {
    if (RunCounted(job.get(), tHeldCalls)) job->Finish();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
  }
  ready_.notify_one();
}

void EnginePool::Hold(size_t k) {
  if (k >= held_) return;
  tHeldPool = this;
  tHeldCalls = calls_[k].get();
}

void EnginePool::Release() {
  if (tHeldPool != this) return;
  tHeldPool = nullptr;
  tHeldCalls = nullptr;
}

uint64_t EnginePool::completed() const { return completed_.load(); }

uint64_t EnginePool::failed() const { return failed_.load(); }

void EnginePool::Loop(frontend::EngineCalls* calls) {
  Job job;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // One job at a time: an engine that is free takes the next one at
      // once, while the others work on theirs.
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // Each answer goes out as soon as it is ready.
    if (RunCounted(job.get(), calls)) job->Finish();
    job.reset();
  }
}

}  // namespace vokadic::server

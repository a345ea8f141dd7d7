#include "server/engine_thread.h"

#include <exception>
#include <utility>

namespace vokadic::server {

EngineThread::EngineThread(std::vector<frontend::SearchFunction> searches)
    : calls_(std::move(searches)), thread_([this] { Loop(); }) {}

EngineThread::~EngineThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_one();
  thread_.join();
}

void EngineThread::Submit(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
  }
  ready_.notify_one();
}

void EngineThread::SetHandOver(HandOver handOver) {
  std::lock_guard<std::mutex> lock(mutex_);
  handOver_ = std::move(handOver);
}

uint64_t EngineThread::completed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return completed_;
}

uint64_t EngineThread::failed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

void EngineThread::Loop() {
  std::vector<Job> batch;
  HandOver handOver;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left
      // Everything queued at once: one lock for a burst of requests.
      batch.swap(queue_);
      handOver = handOver_;
    }
    uint64_t done = 0, threw = 0;
    for (Job& job : batch) {
      ++done;
      try {
        job->Run(calls_);
      } catch (const std::exception&) {
        ++threw;
        job.reset();
        continue;
      }
      // Each answer goes out as soon as it is ready, not at the end of the
      // burst: a client answered early sends its next request while the
      // engine works on the others, so the queue does not run dry.
      if (handOver) {
        handOver(std::move(job));
      } else {
        job->Finish();
        job.reset();
      }
    }
    batch.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    completed_ += done;
    failed_ += threw;
  }
}

}  // namespace vokadic::server

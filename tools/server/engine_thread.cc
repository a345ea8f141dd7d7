#include "server/engine_thread.h"

#include <exception>
#include <utility>

namespace vokadic::server {

EngineThread::EngineThread(std::vector<frontend::SearchFunction> searches)
    : session_(std::move(searches), nullptr), thread_([this] { Loop(); }) {}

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

void EngineThread::SetFlush(Flush flush) {
  std::lock_guard<std::mutex> lock(mutex_);
  flush_ = std::move(flush);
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
  std::deque<Job> batch;
  Flush flush;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left
      // Everything queued at once: one lock for a burst of requests.
      batch.swap(queue_);
      flush = flush_;
    }
    uint64_t done = 0, threw = 0;
    std::vector<Done> leftovers;
    leftovers.reserve(batch.size());
    for (Job& job : batch) {
      try {
        if (Done rest = job(session_)) leftovers.push_back(std::move(rest));
      } catch (const std::exception&) {
        ++threw;
      }
      ++done;
    }
    batch.clear();
    if (flush) {
      flush(std::move(leftovers));
    } else {
      for (Done& rest : leftovers) rest();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    completed_ += done;
    failed_ += threw;
  }
}

}  // namespace vokadic::server

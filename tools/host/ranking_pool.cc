#include "host/ranking_pool.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace vokadic::host {

size_t RankingWorkers() {
  const size_t threads = std::thread::hardware_concurrency();
  return threads <= 1 ? 0 : std::min(threads - 1, kMostRankingWorkers);
}

RankingPool::RankingPool(size_t workers) : workers_(workers) {}

RankingPool::~RankingPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Jobs still queued are dropped: once the batch ends, nothing waits
    // for them (it ends early when its output fails).
    queue_.clear();
  }
  ready_.notify_all();
  if (first_.joinable()) first_.join();
}

std::shared_future<Suggestions> RankingPool::Submit(std::function<Suggestions()> job) {
  std::packaged_task<Suggestions()> task(std::move(job));
  std::shared_future<Suggestions> result = task.get_future().share();
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
    // A worker that takes a job wakes the next when more are queued, so
    // the caller pays for one wake-up at most, when the queue was empty.
    wake = queue_.size() == 1 && idle_ > 0;
  }
  if (!started_) {
    started_ = true;
    StartWorkers();
  } else if (wake) {
    ready_.notify_one();
  }
  return result;
}

bool RankingPool::RunQueued() {
  std::packaged_task<Suggestions()> task;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    task = std::move(queue_.front());
    queue_.pop_front();
  }
  task();
  return true;
}

void RankingPool::StartWorkers() {
  if (workers_ == 0) return;
  // Signals from outside go to the main thread, whose handlers clean up;
  // a fault stays with the thread that made it. The workers inherit the
  // mask.
  sigset_t blocked, before;
  sigfillset(&blocked);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&blocked, fault);
  pthread_sigmask(SIG_BLOCK, &blocked, &before);
  try {
    first_ = std::thread([this] { Worker(workers_); });
  } catch (const std::system_error&) {
    // No worker: the caller ranks every job as it waits (RunQueued).
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void RankingPool::Worker(size_t count) {
  // Each worker starts the next, so the caller pays for one thread only.
  std::thread next;
  if (count > 1) {
    try {
      next = std::thread([this, count] { Worker(count - 1); });
    } catch (const std::system_error&) {
      // Fewer workers, the same results.
    }
  }
  Work();
  if (next.joinable()) next.join();
}

void RankingPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    while (!stopping_ && queue_.empty()) {
      ++idle_;
      ready_.wait(lock);
      --idle_;
    }
    if (stopping_) return;
    std::packaged_task<Suggestions()> task = std::move(queue_.front());
    queue_.pop_front();
    const bool passOn = !queue_.empty() && idle_ > 0;
    lock.unlock();
    if (passOn) ready_.notify_one();
    task();
    lock.lock();
  }
}

}  // namespace vokadic::host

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

RankingPool::RankingPool(size_t workers)
    : workers_(workers), shared_(std::make_shared<Shared>()) {}

RankingPool::~RankingPool() {
  std::unique_lock lock(shared_->mutex);
  shared_->stopping = true;
  // Jobs still queued are dropped: once the batch ends, nothing waits
  // for them (it ends early when its output fails).
  shared_->queue.clear();
  shared_->ready.notify_all();
  // Joining the workers would cost the caller their ends (each gives back
  // its stack); only a job still running must be waited for.
  shared_->done.wait(lock, [this] { return shared_->running == 0; });
}

std::shared_future<Suggestions> RankingPool::Submit(std::function<Suggestions()> job) {
  std::packaged_task<Suggestions()> task(std::move(job));
  std::shared_future<Suggestions> result = task.get_future().share();
  bool wake = false;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->queue.push_back(std::move(task));
    // A worker that takes a job wakes the next when more are queued, so
    // the caller pays for one wake-up at most, when the queue was empty.
    wake = shared_->queue.size() == 1 && shared_->idle > 0;
  }
  if (!started_) {
    started_ = true;
    StartWorkers();
  } else if (wake) {
    shared_->ready.notify_one();
  }
  return result;
}

bool RankingPool::RunQueued() {
  std::packaged_task<Suggestions()> task;
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->queue.empty()) return false;
    task = std::move(shared_->queue.front());
    shared_->queue.pop_front();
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
    std::thread(Worker, shared_, workers_).detach();
  } catch (const std::system_error&) {
    // No worker: the caller ranks every job as it waits (RunQueued).
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void RankingPool::Worker(std::shared_ptr<Shared> shared, size_t count) {
  // Each worker starts the next, so the caller pays for one thread only.
  if (count > 1) {
    try {
      std::thread(Worker, shared, count - 1).detach();
    } catch (const std::system_error&) {
      // Fewer workers, the same results.
    }
  }
  Work(shared.get());
}

void RankingPool::Work(Shared* shared) {
  std::unique_lock lock(shared->mutex);
  for (;;) {
    while (!shared->stopping && shared->queue.empty()) {
      ++shared->idle;
      shared->ready.wait(lock);
      --shared->idle;
    }
    if (shared->stopping) return;
    std::packaged_task<Suggestions()> task = std::move(shared->queue.front());
    shared->queue.pop_front();
    ++shared->running;
    const bool passOn = !shared->queue.empty() && shared->idle > 0;
    lock.unlock();
    if (passOn) shared->ready.notify_one();
    task();
    lock.lock();
    --shared->running;
    if (shared->stopping && shared->running == 0) shared->done.notify_all();
  }
}

}  // namespace vokadic::host

#include "host/ranking_pool.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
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
  for (std::thread& thread : threads_) thread.join();
}

std::shared_future<Suggestions> RankingPool::Submit(std::function<Suggestions()> job) {
  std::packaged_task<Suggestions()> task(std::move(job));
  std::shared_future<Suggestions> result = task.get_future().share();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  if (threads_.empty()) StartWorkers();
  ready_.notify_one();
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
  // Signals from outside go to the main thread, whose handlers clean up;
  // a fault stays with the thread that made it.
  sigset_t blocked, before;
  sigfillset(&blocked);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&blocked, fault);
  pthread_sigmask(SIG_BLOCK, &blocked, &before);
  for (size_t i = 0; i < workers_; ++i) threads_.emplace_back([this] { Work(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void RankingPool::Work() {
  for (;;) {
    std::packaged_task<Suggestions()> task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

}  // namespace vokadic::host

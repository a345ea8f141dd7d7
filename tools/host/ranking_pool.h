// A few worker threads that rank the suggestions of a batch's misses
// while the main thread goes on with the engine calls, which stay on it.
#ifndef VOKADIC_TOOLS_HOST_RANKING_POOL_H_
#define VOKADIC_TOOLS_HOST_RANKING_POOL_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vokadic::host {

// Workers beyond the main thread: a ranking takes tens of microseconds,
// so a few suffice, and a shared machine keeps the rest of its cores.
inline constexpr size_t kMostRankingWorkers = 4;

// min(hardware threads - 1, kMostRankingWorkers); 0 on one core.
size_t RankingWorkers();

using Suggestions = std::vector<std::string>;

class RankingPool {
 public:
  // Starts no thread until the first Submit.
  explicit RankingPool(size_t workers);
  // Drops the jobs still queued and waits for those running (they read
  // the caller's data), not for the workers to end: they end on their
  // own, off the caller's time, or with the process.
  ~RankingPool();
  RankingPool(const RankingPool&) = delete;
  RankingPool& operator=(const RankingPool&) = delete;

  size_t workers() const { return workers_; }
  // True once a job was submitted (and the workers started).
  bool started() const { return started_; }
  // Queues `job` for the workers; its result (or exception) in the future.
  std::shared_future<Suggestions> Submit(std::function<Suggestions()> job);
  // Runs the oldest job still queued on the calling thread, so that a
  // thread waiting for results helps; false when none is queued.
  bool RunQueued();

 private:
  // What the workers share with the pool, kept alive by the last of them.
  struct Shared {
    std::mutex mutex;
    std::condition_variable ready;  // a job queued, or stopping
    std::condition_variable done;   // no job running, once stopping
    std::deque<std::packaged_task<Suggestions()>> queue;
    size_t idle = 0;     // workers waiting for a job
    size_t running = 0;  // jobs being run by workers
    bool stopping = false;
  };

  void StartWorkers();
  // Starts the other `count - 1` workers, one after another, then works.
  static void Worker(std::shared_ptr<Shared> shared, size_t count);
  static void Work(Shared* shared);

  const size_t workers_;
  bool started_ = false;  // by the caller's thread only
  std::shared_ptr<Shared> shared_;
};

}  // namespace vokadic::host

#endif  // VOKADIC_TOOLS_HOST_RANKING_POOL_H_

// The host's ranking workers: every job's result reaches its own future,
// whether a worker or the waiting thread ran it; a pool that goes away
// with jobs still queued neither runs them nor hangs, and waits for the
// one running.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/ranking_pool.h"

namespace vokadic::host {
namespace {

Suggestions Numbered(int n) { return {std::to_string(n), std::to_string(n * n)}; }

TEST(RankingPool, EachResultReachesItsOwnFuture) {
  constexpr int kJobs = 200;
  for (const size_t workers : {size_t{0}, size_t{1}, kMostRankingWorkers}) {
    RankingPool pool(workers);
    std::vector<std::shared_future<Suggestions>> results;
    for (int n = 0; n < kJobs; ++n) results.push_back(pool.Submit([n] { return Numbered(n); }));
    // Without workers the caller alone runs the jobs, as the batch does
    // while it waits; with them, every job is taken without its help
    // (a lost wake-up would leave this waiting).
    if (workers == 0) {
      while (pool.RunQueued()) {
      }
    }
    for (int n = 0; n < kJobs; ++n) EXPECT_EQ(results[n].get(), Numbered(n)) << workers;
    EXPECT_FALSE(pool.RunQueued());
  }
}

TEST(RankingPool, AFailedJobFailsItsFutureAlone) {
  RankingPool pool(1);
  const auto failed = pool.Submit([]() -> Suggestions { throw std::runtime_error("no index"); });
  const auto fine = pool.Submit([] { return Numbered(3); });
  EXPECT_THROW(failed.get(), std::runtime_error);
  EXPECT_EQ(fine.get(), Numbered(3));
}

TEST(RankingPool, JobsStillQueuedAreDroppedWithThePool) {
  std::atomic<int> ran{0};
  std::shared_future<Suggestions> left;
  {
    RankingPool pool(0);
    left = pool.Submit([&ran] {
      ++ran;
      return Numbered(1);
    });
  }
  EXPECT_EQ(ran.load(), 0);
  EXPECT_THROW(left.get(), std::future_error);
}

// The workers are not joined, but a job still running reads the caller's
// data: the pool waits for it.
TEST(RankingPool, AJobStillRunningIsWaitedFor) {
  std::promise<void> started;
  std::atomic<bool> finished{false};
  {
    RankingPool pool(1);
    pool.Submit([&] {
      started.set_value();
      // Long enough for a pool that did not wait to be gone.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      finished = true;
      return Numbered(2);
    });
    started.get_future().wait();
  }
  EXPECT_TRUE(finished.load());
}

}  // namespace
}  // namespace vokadic::host

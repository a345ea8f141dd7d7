// The threads that call the engines. An engine keeps process-wide state
// (the word list and the previous browse flags) and its list belongs to
// the thread that filled it, so each engine of the pool is a copy of the
// library loaded on its own, and each is called from one thread of its
// own, one call at a time, while the network threads only read and write
// sockets: a slow client never holds an engine, and two requests never
// meet inside one. A job goes to whichever engine is free; each job is a
// whole request, and a browse answers as on a freshly loaded engine
// (frontend/fresh_browsing.h), so which engine takes it does not matter.
#ifndef VOKADIC_TOOLS_SERVER_ENGINE_POOL_H_
#define VOKADIC_TOOLS_SERVER_ENGINE_POOL_H_

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "frontend/request.h"

namespace vokadic::server {

// One request's work: its engine calls, made on an engine thread, and
// what is left to do with their answer, on a network thread. The job is
// made and destroyed on the network side and only passed through the
// engine thread, which so neither allocates nor frees for it.
class EngineJob {
 public:
  virtual ~EngineJob() = default;
  // On an engine thread. A job should catch what its calls throw: one
  // that throws past Run is counted and dropped there.
  virtual void Run(frontend::EngineCalls& calls) = 0;
  // After Run, where the hand-over puts it (without one, on the engine
  // thread).
  virtual void Finish() = 0;
};

class EnginePool {
 public:
  using Job = std::unique_ptr<EngineJob>;
  // Takes each job, as soon as it has run, to the network threads, which
  // call its Finish and destroy it. Called from every engine thread.
  using HandOver = std::function<void(Job)>;
  // One engine: the search functions of its stack of dictionaries, none
  // of them shared with another engine of the pool.
  using Engine = std::vector<frontend::SearchFunction>;

  // One thread per engine. The threads make the engine calls and nothing
  // else: the conversions to and from GB2312, the suggestions for misses
  // and the formatting are left to the network threads
  // (server/engine_lookup.h).
  explicit EnginePool(const std::vector<Engine>& engines);
  // Runs what is queued, then ends the threads.
  ~EnginePool();
  EnginePool(const EnginePool&) = delete;
  EnginePool& operator=(const EnginePool&) = delete;

  // Queues `job` for the first engine that is free; jobs are taken in the
  // order submitted.
  void Submit(Job job);
  // Where jobs go once run; without it they finish on the engine thread.
  void SetHandOver(HandOver handOver);
  size_t size() const { return threads_.size(); }
  // Jobs run so far, and those that threw.
  uint64_t completed() const;
  uint64_t failed() const;

 private:
  void Loop(frontend::EngineCalls* calls);

  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> queue_;
  HandOver handOver_;
  bool stopping_ = false;
  uint64_t completed_ = 0;
  uint64_t failed_ = 0;
  // One per engine, each used by its thread alone.
  std::vector<std::unique_ptr<frontend::EngineCalls>> calls_;
  std::vector<std::thread> threads_;  // last: started once the rest is built
};

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_ENGINE_POOL_H_

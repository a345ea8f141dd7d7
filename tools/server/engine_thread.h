// The one thread that calls the engine. The engine keeps process-wide
// state (the word list and the previous browse flags) and its list belongs
// to the thread that filled it, so every SearchWords call of the server is
// made here, one at a time, while the network threads only read and write
// sockets: a slow client never holds the engine, and two requests never
// meet inside it.
#ifndef VOKADIC_TOOLS_SERVER_ENGINE_THREAD_H_
#define VOKADIC_TOOLS_SERVER_ENGINE_THREAD_H_

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "frontend/request.h"

namespace vokadic::server {

// One request's work: its engine calls, made on the engine thread, and
// what is left to do with their answer, on a network thread. The job is
// made and destroyed on the network side and only passed through the
// engine thread, which so neither allocates nor frees for it.
class EngineJob {
 public:
  virtual ~EngineJob() = default;
  // On the engine thread. A job should catch what its calls throw: one
  // that throws past Run is counted and dropped there.
  virtual void Run(frontend::EngineCalls& calls) = 0;
  // After Run, where the hand-over puts it (without one, on the engine
  // thread).
  virtual void Finish() = 0;
};

class EngineThread {
 public:
  using Job = std::unique_ptr<EngineJob>;
  // Takes each job, as soon as it has run, to the network threads, which
  // call its Finish and destroy it.
  using HandOver = std::function<void(Job)>;

  // The thread makes the engine calls and nothing else: the conversions
  // to and from GB2312, the suggestions for misses and the formatting are
  // left to the network threads (server/engine_lookup.h).
  explicit EngineThread(std::vector<frontend::SearchFunction> searches);
  // Runs what is queued, then ends the thread.
  ~EngineThread();
  EngineThread(const EngineThread&) = delete;
  EngineThread& operator=(const EngineThread&) = delete;

  // Queues `job`; it runs on the engine thread in the order submitted.
  void Submit(Job job);
  // Where jobs go once run; without it they finish on the engine thread.
  void SetHandOver(HandOver handOver);
  // Jobs run so far, and those that threw.
  uint64_t completed() const;
  uint64_t failed() const;

 private:
  void Loop();

  frontend::EngineCalls calls_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  // Swapped with the engine thread's batch, so that both keep their room
  // and a burst of jobs costs no allocation on the engine thread.
  std::vector<Job> queue_;
  HandOver handOver_;
  bool stopping_ = false;
  uint64_t completed_ = 0;
  uint64_t failed_ = 0;
  std::thread thread_;  // last: started once the rest is built
};

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_ENGINE_THREAD_H_

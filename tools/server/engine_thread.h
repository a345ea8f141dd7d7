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
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "frontend/request.h"

namespace vokadic::server {

class EngineThread {
 public:
  // A job makes its engine calls and returns what is left to do on the
  // network side (or nothing).
  using Done = std::function<void()>;
  using Job = std::function<Done(frontend::EngineCalls&)>;
  // Takes what a job left to do, as soon as the job is done, to the
  // network threads.
  using HandOver = std::function<void(Done)>;

  // The thread makes the engine calls and nothing else: the conversions
  // to and from GB2312, the suggestions for misses and the formatting are
  // left to the network threads (server/engine_lookup.h).
  explicit EngineThread(std::vector<frontend::SearchFunction> searches);
  // Runs what is queued, then ends the thread.
  ~EngineThread();
  EngineThread(const EngineThread&) = delete;
  EngineThread& operator=(const EngineThread&) = delete;

  // Queues `job`; it runs on the engine thread in the order submitted. A
  // job must not throw past itself: one that does is counted and dropped.
  void Submit(Job job);
  // Where the jobs' leftovers go; without it they run on the engine
  // thread.
  void SetHandOver(HandOver handOver);
  // Jobs run so far, and those that threw.
  uint64_t completed() const;
  uint64_t failed() const;

 private:
  void Loop();

  frontend::EngineCalls calls_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> queue_;
  HandOver handOver_;
  bool stopping_ = false;
  uint64_t completed_ = 0;
  uint64_t failed_ = 0;
  std::thread thread_;  // last: started once the rest is built
};

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_ENGINE_THREAD_H_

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

#include "frontend/headword_index.h"
#include "frontend/request.h"

namespace vokadic::server {

// What a job on the engine thread has: the session that calls the engines,
// and the headword list of their dictionaries.
struct Engine {
  frontend::Session session;
  frontend::LazyHeadwordIndex* headwords;
};

class EngineThread {
 public:
  using Job = std::function<void(Engine&)>;

  // `headwords` must outlive the thread.
  EngineThread(std::vector<frontend::SearchFunction> searches,
               frontend::LazyHeadwordIndex* headwords);
  // Runs what is queued, then ends the thread.
  ~EngineThread();
  EngineThread(const EngineThread&) = delete;
  EngineThread& operator=(const EngineThread&) = delete;

  // Queues `job`; it runs on the engine thread in the order submitted. A
  // job must not throw past itself: one that does is counted and dropped.
  void Submit(Job job);
  // Jobs run so far, and those that threw.
  uint64_t completed() const;
  uint64_t failed() const;

 private:
  void Loop();

  Engine engine_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  uint64_t completed_ = 0;
  uint64_t failed_ = 0;
  std::thread thread_;  // last: started once the rest is built
};

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_ENGINE_THREAD_H_

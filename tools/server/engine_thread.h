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
#include <exception>
#include <optional>
#include <thread>
#include <utility>

#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/dispatch.hpp>

#include "frontend/request.h"

namespace vokadic::server {

class EngineThread {
 public:
  // A job makes its engine calls and returns what is left to do on the
  // network side (or nothing).
  using Done = std::function<void()>;
  using Job = std::function<Done(frontend::Session&)>;
  // Takes what a burst of jobs left to do, all at once: one hand-over to
  // the network threads per burst rather than one per request.
  using Flush = std::function<void(std::vector<Done>)>;

  // The thread's session makes the engine calls and nothing else:
  // suggestions for misses, which read only the headword list, are left to
  // the network threads (frontend::AddSuggestions).
  explicit EngineThread(std::vector<frontend::SearchFunction> searches);
  // Runs what is queued, then ends the thread.
  ~EngineThread();
  EngineThread(const EngineThread&) = delete;
  EngineThread& operator=(const EngineThread&) = delete;

  // Queues `job`; it runs on the engine thread in the order submitted. A
  // job must not throw past itself: one that does is counted and dropped.
  void Submit(Job job);
  // Where the jobs' leftovers go; without one they run on the engine
  // thread.
  void SetFlush(Flush flush);
  // Jobs run so far, and those that threw.
  uint64_t completed() const;
  uint64_t failed() const;

 private:
  void Loop();

  frontend::Session session_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> queue_;
  Flush flush_;
  bool stopping_ = false;
  uint64_t completed_ = 0;
  uint64_t failed_ = 0;
  std::thread thread_;  // last: started once the rest is built
};

// One request's engine calls, and what to do with their reply.
using Lookup = std::function<frontend::Reply(frontend::Session*)>;

// Runs `lookup` on the engine thread, then `deliver` with its reply (empty
// when the lookup threw) on `executor`, whose io_context is kept running
// meanwhile. Everything but the engine calls stays on the network side.
template <class Executor, class Deliver>
void LookUpThen(EngineThread* engine, const Executor& executor, Lookup lookup, Deliver deliver) {
  auto guard = boost::asio::make_work_guard(executor);
  engine->Submit([guard, executor, lookup = std::move(lookup),
                  deliver = std::move(deliver)](frontend::Session& session) mutable {
    std::optional<frontend::Reply> reply;
    try {
      reply = lookup(&session);
    } catch (const std::exception&) {
      reply.reset();
    }
    return EngineThread::Done([guard, executor, reply = std::move(reply),
                               deliver = std::move(deliver)]() mutable {
      boost::asio::dispatch(executor, [reply = std::move(reply), deliver = std::move(deliver)]() mutable {
        deliver(std::move(reply));
      });
    });
  });
}

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_ENGINE_THREAD_H_

#include "server/engine_lookup.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>

namespace vokadic::server {
namespace {

using frontend::EngineAnswer;
using frontend::Prepared;

// The conversions of the calling thread. A converter holds iconv states,
// which one thread at a time may use; the Traditional converter, loaded
// once, locks itself and is shared.
frontend::TextConverter& ThreadConverter() {
  static frontend::TraditionalToSimplified simplifier;
  thread_local frontend::TextConverter converter(&simplifier);
  return converter;
}

// Runs `work` on the engine thread, then `then` with what it returned
// (nothing when it threw) on `executor`.
template <class Work, class Then>
void OnEngine(EngineThread* engine, const boost::asio::any_io_executor& executor, Work work, Then then) {
  using Result = decltype(work(std::declval<frontend::EngineCalls&>()));
  auto guard = boost::asio::make_work_guard(executor);
  engine->Submit([guard, work = std::move(work), then = std::move(then)](frontend::EngineCalls& calls) mutable {
    std::optional<Result> result;
    try {
      result = work(calls);
    } catch (const std::exception&) {
      result.reset();
    }
    return EngineThread::Done([guard, result = std::move(result), then = std::move(then)]() mutable {
      boost::asio::dispatch(guard.get_executor(), [result = std::move(result), then = std::move(then)]() mutable {
        then(std::move(result));
      });
    });
  });
}

}  // namespace

void LookUpThen(EngineThread* engine, const boost::asio::any_io_executor& executor, Lookup lookup,
                Deliver deliver) {
  auto prepared = std::make_shared<Prepared>(
      ThreadConverter().Prepare(lookup.mode, lookup.options, lookup.text));
  if (!prepared->reply.error.empty()) {
    deliver(std::move(prepared->reply));
    return;
  }
  OnEngine(
      engine, executor, [prepared](frontend::EngineCalls& calls) { return calls.Ask(*prepared); },
      [engine, executor, prepared, deliver = std::move(deliver)](std::optional<EngineAnswer> answer) {
        if (!answer) {
          deliver(std::nullopt);
          return;
        }
        if (!answer->found) {
          // What to look up instead goes back to the engine thread as one
          // job, tried in order there.
          auto alternatives = std::make_shared<std::vector<Prepared>>(ThreadConverter().Alternatives(*prepared));
          if (!alternatives->empty()) {
            OnEngine(
                engine, executor,
                [alternatives](frontend::EngineCalls& calls) {
                  EngineAnswer found;
                  const size_t which = calls.AskFirst(*alternatives, &found);
                  return std::make_pair(which, std::move(found));
                },
                [prepared, alternatives, missed = std::move(*answer),
                 deliver](std::optional<std::pair<size_t, EngineAnswer>> found) mutable {
                  if (found && found->first != std::string::npos) {
                    deliver(ThreadConverter().Finish(std::move((*alternatives)[found->first]),
                                                     std::move(found->second)));
                  } else {
                    deliver(ThreadConverter().Finish(std::move(*prepared), std::move(missed)));
                  }
                });
            return;
          }
        }
        deliver(ThreadConverter().Finish(std::move(*prepared), std::move(*answer)));
      });
}

}  // namespace vokadic::server

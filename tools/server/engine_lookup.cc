#include "server/engine_lookup.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>

#include "server/phrase_before.h"
#include "text/engine/phrase_candidates.h"
#include "text/output/context_order.h"
#include "text/output/related_order.h"
#include "text/script/word_readings.h"

namespace vokadic::server {
namespace {

using text::EngineAnswer;
using text::Prepared;

// The conversions of the calling thread. A converter holds iconv states,
// which one thread at a time may use; the Traditional converter, loaded
// once, locks itself and is shared.
text::TextConverter& ThreadConverter() {
  static text::TraditionalToSimplified simplifier;
  thread_local text::TextConverter converter(&simplifier);
  return converter;
}

// The damage error in place of `reply`, when the set's files were damaged
// under it; said on the log once for each load of the dictionary.
void CheckDamage(const EngineSet& engines, std::optional<text::Reply>* reply) {
  if (!engines.Damaged()) return;
  static std::atomic<uint64_t> logged{0};
  const uint64_t load = engines.load() + 1;
  if (logged.exchange(load) != load) {
    std::fprintf(stderr,
                 "vokadic-server: a data file of the dictionary was cut short or written in "
                 "place under the server; lookups answer \"%s\" until it is reloaded\n",
                 kDamagedDictionary);
  }
  text::Reply damaged;
  if (*reply) damaged.request = (*reply)->request;
  damaged.error = kDamagedDictionary;
  *reply = std::move(damaged);
}

// `work` on an engine's thread, then `then` with what it returned (nothing
// when it threw) on `executor`, which is that same thread when it holds
// the engine.
template <class Work, class Then>
class WorkThen final : public EngineJob {
 public:
  using Result = decltype(std::declval<Work&>()(std::declval<text::EngineCalls&>()));

  WorkThen(const EngineSet* engines, const boost::asio::any_io_executor& executor, Work work, Then then)
      : EngineJob(engines),
        guard_(boost::asio::make_work_guard(executor)),
        work_(std::move(work)),
        then_(std::move(then)) {}

  void Run(text::EngineCalls& calls) override {
    try {
      result_ = work_(calls);
    } catch (const std::exception&) {
      result_.reset();
    }
  }

  void Finish() override {
    boost::asio::dispatch(guard_.get_executor(),
                          [result = std::move(result_), then = std::move(then_)]() mutable {
                            then(std::move(result));
                          });
  }

 private:
  // Keeps the io_context running until `then` is on its way.
  boost::asio::executor_work_guard<boost::asio::any_io_executor> guard_;
  Work work_;
  Then then_;
  std::optional<Result> result_;
};

// `then` holds what keeps `engines` alive (the lookup's Deliver), so that
// a request's many closures share one count of its load, not one each.
template <class Work, class Then>
void OnEngine(EnginePool* pool, const EngineSet* engines, const boost::asio::any_io_executor& executor, Work work,
              Then then) {
  pool->Submit(std::make_unique<WorkThen<Work, Then>>(engines, executor, std::move(work), std::move(then)));
}

// What of the related phrases `lookup` has the engine read: all, unless
// it shows a page of a lookup's phrases and its dictionaries' orders are
// those its reply is put in (PutRelatedInOrder, below).
text::RelatedShown ShownOf(const EngineSet& engines, const Lookup& lookup) {
  if (!lookup.shown || lookup.mode != text::Mode::kLookup || !lookup.options.related) return {};
  return {.orders = &engines.phrase_orders(), .offset = lookup.shown->offset, .limit = lookup.shown->limit};
}

}  // namespace

void LookUpThen(EnginePool* pool, Engines engines, const boost::asio::any_io_executor& executor,
                Lookup lookup, Deliver finished) {
  if (text::AsksPhraseBefore(lookup.mode, lookup.options)) {
    LookUpPhraseBeforeThen(pool, std::move(engines), executor, std::move(lookup), std::move(finished));
  } else {
    LookUpAsWrittenThen(pool, std::move(engines), executor, std::move(lookup), std::move(finished));
  }
}

void LookUpAsWrittenThen(EnginePool* pool, Engines engines, const boost::asio::any_io_executor& executor,
                         Lookup lookup, Deliver finished) {
  // Every reply the engines made has its related phrases put in the
  // dictionary's order of use here, on the network thread.
  // A word's senses go in the order the words around it want.
  const bool inContext = lookup.mode == text::Mode::kLookup && !lookup.options.whole;
  const EngineSet* set = engines.get();
  Deliver deliver = [engines = std::move(engines), finished = std::move(finished), inContext,
                     before = lookup.options.before](std::optional<text::Reply> reply) {
    CheckDamage(*engines, &reply);
    if (reply && reply->error.empty()) text::PutRelatedInOrder(engines->phrase_orders(), &*reply);
    if (reply && inContext && reply->found) {
      const text::FirstWord first = text::SplitFirstWord(reply->readAs.empty() ? reply->request : reply->readAs);
      text::PutUseFirst(text::UseInContext(before, first.word, first.rest), &reply->answer);
    }
    finished(std::move(reply));
  };
  auto prepared = std::make_shared<Prepared>(
      ThreadConverter().Prepare(lookup.mode, lookup.options, lookup.text));
  if (!prepared->reply.error.empty()) {
    deliver(std::move(prepared->reply));
    return;
  }
  prepared->shown = ShownOf(*set, lookup);
  OnEngine(
      pool, set, executor,
      [prepared, only = lookup.dictionary](text::EngineCalls& calls) { return calls.Ask(*prepared, only); },
      [pool, set, executor, prepared, only = lookup.dictionary,
       deliver = std::move(deliver)](std::optional<EngineAnswer> answer) {
        if (!answer) {
          deliver(std::nullopt);
          return;
        }
        if (!answer->found) {
          // What to look up instead goes back to the engines as one job,
          // tried in order by whichever takes it.
          auto alternatives = std::make_shared<std::vector<Prepared>>(ThreadConverter().Alternatives(*prepared));
          for (Prepared& alternative : *alternatives) alternative.shown = prepared->shown;
          if (!alternatives->empty()) {
            OnEngine(
                pool, set, executor,
                [alternatives, only](text::EngineCalls& calls) {
                  EngineAnswer found;
                  const size_t which = calls.AskFirst(*alternatives, &found, only);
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

namespace {

// What LookUpEachThen has done so far.
struct EachState {
  std::vector<Lookup> lookups;
  std::vector<std::optional<text::Reply>> replies;
  DeliverEach deliver;
};

void LookUpNext(EnginePool* pool, const Engines& engines, const boost::asio::any_io_executor& executor,
                std::shared_ptr<EachState> state) {
  const size_t next = state->replies.size();
  if (next == state->lookups.size()) {
    state->deliver(std::move(state->replies));
    return;
  }
  LookUpThen(pool, engines, executor, state->lookups[next],
             [pool, engines, executor, state](std::optional<text::Reply> reply) {
               state->replies.push_back(std::move(reply));
               LookUpNext(pool, engines, executor, state);
             });
}

}  // namespace

void LookUpEachThen(EnginePool* pool, Engines engines, const boost::asio::any_io_executor& executor,
                    std::vector<Lookup> lookups, DeliverEach deliver) {
  auto state = std::make_shared<EachState>();
  state->lookups = std::move(lookups);
  state->deliver = std::move(deliver);
  LookUpNext(pool, engines, executor, std::move(state));
}

text::TextConverter& NetworkConverter() { return ThreadConverter(); }

void OnEngineThen(EnginePool* pool, const EngineSet* engines, const boost::asio::any_io_executor& executor,
                  std::function<void(text::EngineCalls&)> work, std::function<void(bool)> then) {
  OnEngine(
      pool, engines, executor,
      [work = std::move(work)](text::EngineCalls& calls) {
        work(calls);
        return true;
      },
      [then = std::move(then)](std::optional<bool> ran) { then(ran.has_value()); });
}

}  // namespace vokadic::server

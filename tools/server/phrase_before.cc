#include "server/phrase_before.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "text/engine/phrase_candidates.h"
#include "text/output/related_order.h"

namespace vokadic::server {
namespace {

// The phrases asked and what the engines answered each, in the same order.
struct Asked {
  std::vector<text::PhraseCandidate> candidates;
  std::vector<text::EngineAnswer> answers;
};

// The first of `asked`'s phrases, furthest back first, that the engines
// found and that goes on over the word of `text`: its reply, or none.
std::optional<text::Reply> FirstCovering(Asked* asked, const std::string& text) {
  for (size_t i = 0; i < asked->answers.size(); ++i) {
    if (!asked->answers[i].found) continue;
    text::PhraseCandidate& candidate = asked->candidates[i];
    text::Reply reply = NetworkConverter().Finish(std::move(candidate.prepared), std::move(asked->answers[i]));
    if (text::TakePhraseBefore(candidate, text, &reply)) return reply;
  }
  return std::nullopt;
}

}  // namespace

void LookUpPhraseBeforeThen(EnginePool* pool, Engines engines, const boost::asio::any_io_executor& executor,
                            Lookup lookup, Deliver deliver) {
  auto asked = std::make_shared<Asked>();
  asked->candidates = text::PhraseCandidates(&NetworkConverter(), lookup.options, lookup.text);
  if (asked->candidates.empty()) {
    LookUpAsWrittenThen(pool, std::move(engines), executor, std::move(lookup), std::move(deliver));
    return;
  }
  // All of them in one job: the host stops at the first that covers the
  // word, but which one does is known only once an answer is converted,
  // here; and most words begin no phrase, so all are asked anyway.
  const size_t only = lookup.dictionary;
  const EngineSet* set = engines.get();
  OnEngineThen(
      pool, set, executor,
      [asked, only](text::EngineCalls& calls) {
        for (const text::PhraseCandidate& candidate : asked->candidates) {
          asked->answers.push_back(calls.Ask(candidate.prepared, only));
        }
      },
      [pool, engines = std::move(engines), executor, asked, lookup = std::move(lookup),
       deliver = std::move(deliver)](bool ran) mutable {
        if (!ran) {
          deliver(std::nullopt);
          return;
        }
        std::optional<text::Reply> phrase;
        if (!engines->Damaged()) phrase = FirstCovering(asked.get(), lookup.text);
        if (!phrase) {
          LookUpAsWrittenThen(pool, std::move(engines), executor, std::move(lookup), std::move(deliver));
          return;
        }
        text::PutRelatedInOrder(engines->phrase_orders(), &*phrase);
        deliver(std::move(phrase));
      });
}

}  // namespace vokadic::server

// What the server does with an answer after the engine has written it, on
// the answers to real lookups: the GB2312 answer made UTF-8
// (TextConverter::Finish), then written as DICT text (DEFINE) or as the
// JSON of /api/lookup. The engine calls are made once, before any timing,
// so these figures are the server's own share of a request's CPU time.
//
//   VOKADIC_DICT=/path/to/open-dictionary VOKADIC_WORDS=words.txt answer_text_bench
//
// The words are one lookup a line, as scripts/server-load.sh writes them
// (headwords taking turns with running text, misses and all).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "text/engine/engine_library.h"
#include "text/output/report.h"
#include "text/engine/request.h"
#include "server/dict_protocol.h"

namespace vokadic {
namespace {

using text::EngineAnswer;
using text::Prepared;
using text::Reply;

struct Lookups {
  std::string error;  // why there are none
  // One for each word the engine could be asked, in the word list's order.
  std::vector<Prepared> prepared;
  std::vector<EngineAnswer> answers;
  std::vector<Reply> replies;
  size_t answerBytes = 0;  // of the UTF-8 answers, all together
};

text::Options DefineOptions() {
  text::Options options;
  options.whole = true;
  options.related = true;
  return options;
}

const Lookups& TheLookups() {
  static const Lookups lookups = [] {
    Lookups made;
    const char* folder = std::getenv("VOKADIC_DICT");
    const char* wordFile = std::getenv("VOKADIC_WORDS");
    if (folder == nullptr || wordFile == nullptr) {
      made.error = "set VOKADIC_DICT to a dictionary folder and VOKADIC_WORDS to a word list";
      return made;
    }
    static text::EngineStack engines;
    if (!engines.Open({folder}, &made.error)) return made;
    text::EngineCalls calls(engines.searches(), text::EngineCalls::Browsing::kFresh);
    text::TraditionalToSimplified simplifier;
    text::TextConverter converter(&simplifier);
    std::ifstream in(wordFile);
    for (std::string word; std::getline(in, word);) {
      if (word.empty()) continue;
      Prepared prepared = converter.Prepare(text::Mode::kLookup, DefineOptions(), word);
      if (!prepared.reply.error.empty()) continue;
      EngineAnswer answer = calls.Ask(prepared);
      made.replies.push_back(converter.Finish(prepared, answer));
      made.answerBytes += made.replies.back().answer.size();
      made.prepared.push_back(std::move(prepared));
      made.answers.push_back(std::move(answer));
    }
    if (made.replies.empty()) made.error = std::string("no lookups in ") + wordFile;
    return made;
  }();
  return lookups;
}

// Each iteration takes every answer once; the rate is of answers.
template <class Each>
void OverEveryAnswer(benchmark::State& state, Each each) {
  const Lookups& lookups = TheLookups();
  if (!lookups.error.empty()) {
    state.SkipWithError(lookups.error.c_str());
    return;
  }
  for (auto _ : state) {
    for (size_t i = 0; i < lookups.replies.size(); ++i) each(lookups, i);
  }
  const auto answers = static_cast<int64_t>(lookups.replies.size());
  state.SetItemsProcessed(state.iterations() * answers);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(lookups.answerBytes));
}

// The conversion back to UTF-8; the copies of its two inputs, which Finish
// takes over, are timed with it.
void BM_FinishAnswer(benchmark::State& state) {
  text::TraditionalToSimplified simplifier;
  text::TextConverter converter(&simplifier);
  OverEveryAnswer(state, [&converter](const Lookups& l, size_t i) {
    benchmark::DoNotOptimize(converter.Finish(l.prepared[i], l.answers[i]));
  });
}
BENCHMARK(BM_FinishAnswer)->Unit(benchmark::kMicrosecond);

// DEFINE's whole answer: the command read, then the status lines and the
// definition as a text block.
void BM_DefineText(benchmark::State& state) {
  const server::DictServerInfo info;
  server::DictProtocol protocol(&info, "<1.1@bench>");
  OverEveryAnswer(state, [&protocol](const Lookups& l, size_t i) {
    server::DictAction action = protocol.Handle("DEFINE * \"" + l.replies[i].request + "\"");
    if (action.answer) benchmark::DoNotOptimize(action.answer(l.replies[i]));
  });
}
BENCHMARK(BM_DefineText)->Unit(benchmark::kMicrosecond);

// The JSON of /api/lookup?whole=1&related=1 (misses without their
// suggestions, which are ranked, or taken from a cache, apart).
void BM_JsonReport(benchmark::State& state) {
  OverEveryAnswer(state, [](const Lookups& l, size_t i) {
    benchmark::DoNotOptimize(text::JsonReport(l.replies[i]));
  });
}
BENCHMARK(BM_JsonReport)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vokadic

BENCHMARK_MAIN();

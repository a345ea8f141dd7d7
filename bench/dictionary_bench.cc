// Benchmarks over the full open dictionary (scripts/open-dictionary.sh):
// attach against a plain read of the two resident table files, memory
// after attach, translations with each way of reading the held files and
// against the floor of the record reads they make, the host's lookups in
// its own process (misses with their suggestions), the engine's lock, the
// prefix fill of the largest first-letter group and a page on the reused
// list. scripts/benchmarks.sh runs them and writes docs/benchmarks.md.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "text/headwords/headword_index.h"
#include "text/engine/request.h"
#include "full_dictionary.h"
#include "memory_probe.h"
#include "platform/platform.h"
#include "store/data_file.h"
#include "store/format.h"
#include "store/settings.h"
#include "syscall_floor.h"
#include "vokadic.h"

namespace vokadic::bench {
namespace {

constexpr int32_t kPageHalfWidth = 10;
// Toggled between fills so that each request rebuilds the list; it has no
// effect of its own.
constexpr uint32_t kUnusedFlagBit = 1u << 20;

// The translation cases, each timed whole and as its floor.
struct TranslateCase {
  const char* name;
  const char* source;  // UTF-8
  const char* label;   // how the answer must begin
};
constexpr TranslateCase kCases[] = {
    {"word of running text", "software", "单词: software"},
    {"word (inflected, no links in reach)", "looked", "单词: look"},
    {"word, no phrase hit", "Take seven apples", "单词: take"},
    {"word, phrase hit", "Take off your coat", "词组: take off"},
    {"phrase", "look after", "词组: look after"},
    {"Chinese", "中国人民银行", "单词: 中国人"},
};
constexpr int kCaseCount = sizeof kCases / sizeof kCases[0];

bool Ready(benchmark::State& state) {
  std::string why;
  if (AttachFullDictionary(&why)) return true;
  state.SkipWithError(why.c_str());
  return false;
}

// The case's source in GB2312, checked once against the answer it must give.
const std::string& CaseSource(benchmark::State& state, int index, bool* ok) {
  static std::vector<std::string> sources(kCaseCount);
  static std::vector<int> checked(kCaseCount, -1);
  if (checked[index] < 0) {
    sources[index] = ToGb2312(kCases[index].source);
    const Answer answer = Search(sources[index], VOKADIC_MODE_TRANSLATE, kCallerCode);
    checked[index] = answer.result == 1 && answer.text.rfind(ToGb2312(kCases[index].label), 0) == 0;
  }
  *ok = checked[index] == 1;
  if (!*ok) state.SkipWithError((std::string("unexpected answer for ") + kCases[index].source).c_str());
  return sources[index];
}

void BM_Translate(benchmark::State& state) {
  if (!Ready(state)) return;
  const int index = static_cast<int>(state.range(0));
  bool ok = false;
  const std::string& source = CaseSource(state, index, &ok);
  if (!ok) return;
  state.SetLabel(kCases[index].name);
  for (auto _ : state)
    benchmark::DoNotOptimize(Search(source, VOKADIC_MODE_TRANSLATE, kCallerCode).result);
}
BENCHMARK(BM_Translate)->DenseRange(0, kCaseCount - 1)->Unit(benchmark::kMicrosecond);

// How the held files are read: 0 = one pread a record, 1 = a copy from a
// read-only mapping. The files are let go and held again in that form.
constexpr const char* kReadMethods[] = {"pread", "mapping"};
// What the library does unless told otherwise; a benchmark that chooses
// another method puts this one back, so that the others (the host's
// lookups among them) measure what a host gets.
constexpr int64_t kLibraryReadMethod = 1;

void UseReadMethod(int64_t method) {
  platform::ReleaseFiles(gEngine.heldFiles);
  platform::UseMappedReads(method == 1);
  HoldDataFiles(gEngine);
}

void BM_TranslateBy(benchmark::State& state) {
  if (!Ready(state)) return;
  const int index = static_cast<int>(state.range(0));
  bool ok = false;
  const std::string& source = CaseSource(state, index, &ok);
  if (!ok) return;
  UseReadMethod(state.range(1));
  const uint64_t readsBefore = platform::Counters().filesOpened;
  for (auto _ : state)
    benchmark::DoNotOptimize(Search(source, VOKADIC_MODE_TRANSLATE, kCallerCode).result);
  state.counters["record_reads"] = static_cast<double>(platform::Counters().filesOpened - readsBefore) /
                                   static_cast<double>(state.iterations());
  state.SetLabel(std::string(kCases[index].name) + " / " + kReadMethods[state.range(1)]);
  UseReadMethod(kLibraryReadMethod);
}
BENCHMARK(BM_TranslateBy)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kCaseCount - 1, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The floor of a request: its record reads, recorded once and replayed on
// their own as open/lseek/read/close each and as one pread each, the two
// timed in turn within every iteration so that both meet the same load.
void BM_FloorOfTranslation(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  if (!Ready(state)) return;
  const int index = static_cast<int>(state.range(0));
  bool ok = false;
  const std::string& source = CaseSource(state, index, &ok);
  if (!ok) return;
  UseReadMethod(0);
  const uint64_t readsBefore = platform::Counters().filesOpened;
  const Replay replay(RecordReads([&] { Search(source, VOKADIC_MODE_TRANSLATE, kCallerCode); }));
  const uint64_t recorded = platform::Counters().filesOpened - readsBefore;
  // The replay reads the files itself: the library goes back to its own way.
  UseReadMethod(kLibraryReadMethod);
  // Every record read must have been recorded, or the floor would leave
  // reads out.
  if (replay.reads() == 0 || replay.reads() != recorded) {
    state.SkipWithError("the recording missed reads (is the binary linked with --wrap=pread?)");
    return;
  }
  std::chrono::duration<double> reopening{}, preading{};
  bool reopenFirst = true;
  for (auto _ : state) {
    Clock::time_point marks[3];
    marks[0] = Clock::now();
    if (reopenFirst) {
      benchmark::DoNotOptimize(replay.OpenSeekReadClose());
      marks[1] = Clock::now();
      benchmark::DoNotOptimize(replay.Pread());
    } else {
      benchmark::DoNotOptimize(replay.Pread());
      marks[1] = Clock::now();
      benchmark::DoNotOptimize(replay.OpenSeekReadClose());
    }
    marks[2] = Clock::now();
    reopening += reopenFirst ? marks[1] - marks[0] : marks[2] - marks[1];
    preading += reopenFirst ? marks[2] - marks[1] : marks[1] - marks[0];
    reopenFirst = !reopenFirst;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["open_seek_read_close_us"] = 1e6 * reopening.count() / iterations;
  state.counters["pread_us"] = 1e6 * preading.count() / iterations;
  state.counters["record_reads"] = static_cast<double>(replay.reads());
  state.counters["bytes"] = static_cast<double>(replay.bytes());
  state.SetLabel(kCases[index].name);
}
BENCHMARK(BM_FloorOfTranslation)->DenseRange(0, kCaseCount - 1)->Unit(benchmark::kMicrosecond);

// A lookup as the host makes it in its own process: UTF-8 in, the call,
// the answer decoded; for a miss, the suggestions ranked from the headword
// index (read once, before timing).
struct HostCase {
  const char* name;
  const char* text;
  bool found;
  bool cached = false;  // the session's cache of recent misses on
};
constexpr HostCase kHostCases[] = {
    {"hit: running-text word", "software", true},
    {"hit: inflected", "licensed", true},
    {"miss, with suggestions", "sublicensing", false},
    {"miss, with suggestions (no near word)", "qzxvkj", false},
    // Misses as running text has them: a slip of a long word, a short
    // word the dictionary lacks; and two of the commonest misspellings of
    // English, the first the slowest of those tried here (common letters:
    // many keys to measure).
    {"miss, a slip", "langauge", false},
    {"miss, short", "vimrc", false},
    {"miss, a common misspelling", "seperate", false},
    {"miss, a common misspelling", "becuase", false},
    // Running text repeats its misses: the second time, from the cache.
    {"miss seen before (suggestions cached)", "seperate", false, true},
};
constexpr int kHostCaseCount = sizeof kHostCases / sizeof kHostCases[0];

void BM_HostLookup(benchmark::State& state) {
  if (!Ready(state)) return;
  const HostCase& c = kHostCases[state.range(0)];
  static text::LazyHeadwordIndex headwords(DictionaryFolder());
  std::string error;
  if (headwords.Get(&error) == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  text::Session session(&SearchWords, &headwords);
  // Every iteration repeats the text: with the cache on, a miss would be
  // ranked once and then found, so the other cases time it off.
  session.set_suggestion_cache(c.cached);
  text::Options options;
  options.whole = true;
  const text::Reply first = session.Run(text::Mode::kLookup, options, c.text);
  if (first.found != c.found || !first.error.empty()) {
    state.SkipWithError((std::string("unexpected answer for ") + c.text).c_str());
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(session.Run(text::Mode::kLookup, options, c.text).found);
  state.counters["suggestions"] = static_cast<double>(first.suggestions.size());
  state.SetLabel(std::string(c.name) + ": " + c.text);
}
BENCHMARK(BM_HostLookup)->DenseRange(0, kHostCaseCount - 1)->Unit(benchmark::kMicrosecond);

// Reading the headword index as the host does on its first miss (the
// English keys; the Han headwords wait until something needs them), and
// with the Han headwords as well, as a Chinese miss or a whole list reads
// them; each built from the tables (no cache, or the first process after
// the dictionary changed) and mapped from the cache file a process before
// wrote.
void BM_LoadHeadwordIndex(benchmark::State& state) {
  if (!Ready(state)) return;
  const bool han = state.range(0) != 0;
  const bool cached = state.range(1) != 0;
  char folder[] = "/tmp/vokadic-bench-cache-XXXXXX";
  if (cached && mkdtemp(folder) == nullptr) {
    state.SkipWithError("no temporary folder for the cache");
    return;
  }
  const text::HeadwordCache cache(cached ? std::string(folder) : std::string());
  const auto load = [&](benchmark::State* timed) {
    text::HeadwordIndex index;
    std::string error;
    if (!index.Load({DictionaryFolder()}, cache, &error)) {
      if (timed != nullptr) timed->SkipWithError(error.c_str());
      return false;
    }
    if (han) benchmark::DoNotOptimize(index.HanWide(1).size());
    if (timed != nullptr && cached && !index.fromCache()) timed->SkipWithError("the cache was not used");
    return true;
  };
  if (cached) load(nullptr);  // the process before, which wrote the files
  for (auto _ : state) {
    if (!load(&state)) break;
  }
  if (cached) std::filesystem::remove_all(folder);
  state.SetLabel(std::string(han ? "English keys and the Han headwords" : "English keys (a first English miss)") +
                 (cached ? ", mapped from the cache" : ", built from the tables"));
}
BENCHMARK(BM_LoadHeadwordIndex)
    ->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

// The lock every SearchWords call takes, with no other thread about.
void BM_EngineLockUncontended(benchmark::State& state) {
  for (auto _ : state) {
    platform::LockEngine();
    platform::UnlockEngine();
  }
}
BENCHMARK(BM_EngineLockUncontended)->Unit(benchmark::kNanosecond);

// Loading and descrambling the resident tables (the three GroupTables and
// the two bodies), and giving them back.
void BM_Attach(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    FreeResidentTables(gEngine);
    benchmark::DoNotOptimize(LoadResidentTables(gEngine));
  }
  state.SetBytesProcessed(state.iterations() *
                          (WordTableFileBytes() + ChineseTableFileBytes()));
}
BENCHMARK(BM_Attach)->Unit(benchmark::kMicrosecond);

// The descrambling part of attach alone: both bodies, on a copy.
void BM_DescrambleResidentBodies(benchmark::State& state) {
  if (!Ready(state)) return;
  std::vector<uint8_t> word(gEngine.wordTableBody, gEngine.wordTableBody + gEngine.wordTableLength);
  std::vector<uint8_t> chinese(gEngine.chineseTableBody,
                               gEngine.chineseTableBody + gEngine.chineseTableLength);
  for (auto _ : state) {
    Descramble(word.data(), static_cast<int32_t>(word.size()));
    Descramble(chinese.data(), static_cast<int32_t>(chinese.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(word.size() + chinese.size()));
}
BENCHMARK(BM_DescrambleResidentBodies)->Unit(benchmark::kMicrosecond);

// What attach cannot beat: each of the two table files read whole into a
// block of its size, through the same platform calls, and released.
void BM_PlainReadOfTableFiles(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::string paths[] = {DictionaryFolder() + kWordTableFile,
                               DictionaryFolder() + kChineseTableFile};
  const int64_t sizes[] = {WordTableFileBytes(), ChineseTableFileBytes()};
  for (auto _ : state) {
    for (int i = 0; i < 2; ++i) {
      const platform::FileHandle file = platform::OpenFile(gEngine.heldFiles, paths[i].c_str());
      auto* block = static_cast<char*>(platform::HeapAllocate(static_cast<size_t>(sizes[i])));
      benchmark::DoNotOptimize(platform::ReadFile(file, block, static_cast<int32_t>(sizes[i])));
      platform::CloseFile(file);
      platform::HeapRelease(block);
    }
  }
  state.SetBytesProcessed(state.iterations() * (sizes[0] + sizes[1]));
}
BENCHMARK(BM_PlainReadOfTableFiles)->Unit(benchmark::kMicrosecond);

// Heap and resident memory that attach adds, against the two bodies.
void BM_MemoryAfterAttach(benchmark::State& state) {
  if (!Ready(state)) return;
  int64_t heap = 0, resident = 0;
  for (auto _ : state) {
    FreeResidentTables(gEngine);
    const int64_t heapBefore = HeapInUse();
    const int64_t residentBefore = ResidentBytes();
    LoadResidentTables(gEngine);
    heap = HeapInUse() - heapBefore;
    resident = ResidentBytes() - residentBefore;
  }
  const int64_t bodies = static_cast<int64_t>(gEngine.wordTableLength) +
                         gEngine.chineseTableLength;
  state.counters["bodies_bytes"] = static_cast<double>(bodies);
  state.counters["heap_added_bytes"] = static_cast<double>(heap);
  state.counters["resident_added_bytes"] = static_cast<double>(resident);
  state.counters["heap_over_bodies_pct"] =
      bodies ? 100.0 * static_cast<double>(heap - bodies) / static_cast<double>(bodies) : 0;
  state.counters["peak_resident_bytes"] = static_cast<double>(PeakResidentBytes());
}
BENCHMARK(BM_MemoryAfterAttach)->Iterations(1)->Unit(benchmark::kMillisecond);

// A rebuild of the word list with every headword of the largest first-letter
// group (up to 19 bytes), as a browse request after a change of flags.
void BM_FillLargestFirstLetterGroup(benchmark::State& state) {
  if (!Ready(state)) return;
  const LetterGroup group = LargestFirstLetterGroup();
  const std::string word(1, group.letter);
  uint32_t bit = 0;
  for (auto _ : state) {
    bit ^= kUnusedFlagBit;
    benchmark::DoNotOptimize(Search(word, VOKADIC_MODE_NEXT, kCallerCode | bit).result);
  }
  const int32_t listed = platform::ListCount(gEngine.wordList);
  if (listed != group.headwords) state.SkipWithError("the fill did not list the whole group");
  state.SetLabel(std::string("'") + group.letter + "'");
  state.counters["entries"] = listed;
}
BENCHMARK(BM_FillLargestFirstLetterGroup)->Unit(benchmark::kMillisecond);

// A page of 21 headwords around a word, on the list the previous request
// filled: no fill, only the list's find and reads.
void BM_PageOnReusedList(benchmark::State& state) {
  if (!Ready(state)) return;
  const LetterGroup group = LargestFirstLetterGroup();
  const std::string word = std::string(1, group.letter) + "tand";
  Search(word, VOKADIC_MODE_NEXT, kCallerCode);
  const uint64_t addedBefore = platform::Counters().entriesAdded;
  for (auto _ : state)
    benchmark::DoNotOptimize(Search(word, kPageHalfWidth, kCallerCode).result);
  if (platform::Counters().entriesAdded != addedBefore)
    state.SkipWithError("the list was filled again");
}
BENCHMARK(BM_PageOnReusedList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vokadic::bench

BENCHMARK_MAIN();

// Browsing on a full-size dictionary: 150,000 headwords, one first letter
// holding 20,000 of them. Measures the fill of that letter's word list, a
// neighbour and a page on the reused list, and the 500-link phrase fill.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "store/settings.h"
#include "vokadic.h"
#include "writer/dictionary_writer.h"

namespace vokadic {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kHeadwords = 150000;
constexpr int32_t kGroupWords = 20000;  // headwords beginning with 's'
constexpr char kGroupLetter = 's';
constexpr int32_t kPhraseLinks = 600;
constexpr int32_t kPageHalfWidth = 10;
constexpr int32_t kDestinationBytes = 4096;

// A distinct headword: the letter, four base-26 letters of i, then i % 6
// padding letters, so lengths run from 5 to 10 bytes.
std::string Headword(char letter, int32_t i) {
  std::string word(1, letter);
  for (int32_t digit = 0, rest = i; digit < 4; ++digit, rest /= 26)
    word += static_cast<char>('a' + rest % 26);
  return word + std::string(static_cast<size_t>(i % 6), 'e');
}

std::string LinkedPhrase(int32_t i) {
  return "zz p" + std::to_string(1000 + i);
}

writer::Dictionary MakeDictionary() {
  writer::Dictionary dictionary;
  dictionary.words.reserve(kHeadwords);
  for (int32_t i = 0; i < kGroupWords; ++i)
    dictionary.words.push_back({Headword(kGroupLetter, i), "text", {}});
  // The rest spread over the other letters.
  const int32_t others = kHeadwords - kGroupWords - 1;
  for (int32_t i = 0; i < others; ++i) {
    char letter = static_cast<char>('a' + i % 25);
    if (letter >= kGroupLetter) ++letter;
    dictionary.words.push_back({Headword(letter, i / 25), "text", {}});
  }
  // One word with more links than the phrase fill examines.
  writer::WordEntry linked{"zz", "text", {}};
  for (int32_t i = 0; i < kPhraseLinks; ++i) {
    linked.links.push_back({LinkedPhrase(i), 0});
    dictionary.phrases.push_back({LinkedPhrase(i), "gloss"});
  }
  dictionary.words.push_back(linked);
  return dictionary;
}

// The dictionary, written once into a temporary folder, and the engine
// attached to it as the loader would attach it there.
class Fixture {
 public:
  Fixture() {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("vokadic-bench-" + std::to_string(random()));
    fs::create_directories(dir_);
    std::string error;
    ok_ = writer::WriteDictionary(MakeDictionary(), dir_.string(), &error);
    error_ = error;
    const std::string directory = dir_.string() + "/";
    ok_ = ok_ && directory.size() < kDataDirectoryCapacity;
    if (!ok_) return;
    ResetEngineState();
    std::memcpy(gEngine.dataDirectory, directory.c_str(), directory.size() + 1);
    gEngine.heldFiles = platform::CreateHeldFiles();
    ok_ = LoadResidentTables(gEngine) == 1;
    gEngine.wordList = platform::CreateList(nullptr);
  }
  ~Fixture() {
    EngineDetach();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  fs::path dir_;
  bool ok_ = false;
  std::string error_;
};

Fixture& Dictionary() {
  static Fixture fixture;
  return fixture;
}

struct Request {
  int32_t result;
  std::string text;
};

Request Browse(const std::string& word, int32_t mode, uint32_t bits = 0) {
  std::vector<char> source(word.begin(), word.end());
  source.push_back('\0');
  std::vector<char> destination(kDestinationBytes);
  const int32_t result = SearchWords(source.data(), destination.data(),
                                     kDestinationBytes, mode, kCallerCode | bits);
  return {result, destination.data()};
}

bool Ready(benchmark::State& state) {
  if (Dictionary().ok()) return true;
  state.SkipWithError(("dictionary not written: " + Dictionary().error()).c_str());
  return false;
}

// Every request changes a flags bit without an effect of its own, so the
// list is destroyed and filled again with the 20,000 's' headwords.
void BM_FillFirstLetterGroup(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::string word = Headword(kGroupLetter, kGroupWords / 2);
  uint32_t bit = 0;
  for (auto _ : state) {
    bit ^= 1u << 20;
    benchmark::DoNotOptimize(Browse(word, VOKADIC_MODE_NEXT, bit).result);
  }
  const int32_t count = platform::ListCount(gEngine.wordList);
  if (count != kGroupWords) state.SkipWithError("the fill did not list 20,000 entries");
  state.counters["entries"] = count;
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FillFirstLetterGroup)->Unit(benchmark::kMillisecond);

// The list stays filled: each request only finds the word and reads its
// neighbour (mode 1) or a page of 21 entries (mode 10).
void BM_BrowseReusedList(benchmark::State& state) {
  if (!Ready(state)) return;
  const auto mode = static_cast<int32_t>(state.range(0));
  const std::string word = Headword(kGroupLetter, kGroupWords / 2);
  Browse(word, VOKADIC_MODE_NEXT);
  const uint64_t addedBefore = platform::Counters().entriesAdded;
  for (auto _ : state) benchmark::DoNotOptimize(Browse(word, mode).result);
  if (platform::Counters().entriesAdded != addedBefore)
    state.SkipWithError("the list was filled again");
}
BENCHMARK(BM_BrowseReusedList)
    ->ArgName("mode")
    ->Arg(VOKADIC_MODE_NEXT)
    ->Arg(kPageHalfWidth)
    ->Unit(benchmark::kMicrosecond);

// The phrase fill reads four records per link, for 500 links.
void BM_PhraseFill500Links(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::string phrase = LinkedPhrase(0);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        Browse(phrase, VOKADIC_MODE_NEXT, VOKADIC_PHRASE_LIST).result);
  state.counters["entries"] = platform::ListCount(gEngine.wordList);
}
BENCHMARK(BM_PhraseFill500Links)->Unit(benchmark::kMillisecond);

// For comparison: the same 20,000 entries added one at a time, each into
// its sorted place, as a list without batch adds would take them.
void BM_AddOneByOne20000(benchmark::State& state) {
  std::vector<std::string> words;
  for (int32_t i = 0; i < kGroupWords; ++i) words.push_back(Headword(kGroupLetter, i));
  for (auto _ : state) {
    platform::ListHandle list = platform::CreateList(nullptr);
    for (const std::string& word : words) platform::ListAdd(list, word.c_str());
    benchmark::DoNotOptimize(platform::ListCount(list));
    platform::DestroyList(list);
  }
}
BENCHMARK(BM_AddOneByOne20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokadic

BENCHMARK_MAIN();

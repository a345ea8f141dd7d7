/*
 * Builds the dictionary data that the browse tests query and gives each test a fresh engine to
 * query it with. BrowseDictionary assembles the words, phrases and Chinese words in memory, and
 * BrowseDictionaryDir has them written to a temporary folder on its first call. SetUp attaches an
 * engine to that folder, and Browse sends requests with the caller code already in the flags.
 * Expected texts are built from the same B and RunPhrase that name the entries, so data and
 * expectations change together.
 */
#include "browse_dictionary.h"

#include <cstdio>

#include "platform/platform.h"
#include "vokadic.h"

namespace vokadic::test {
namespace {

writer::WordEntry Word(const std::string& headword) {
  return {headword, "text of " + headword, {}};
}

// Five phrases begin with "take"; "give and take" holds it further in.
// "take in" is the shortest phrase and so the one at phrase offset 0, and
// its link comes last: a cut-off link read as offset 0 would name it.
writer::WordEntry Take() {
  writer::WordEntry take = Word("take");
  // The number is the byte position of "take" in the phrase: "give and " is 9 bytes long.
  take.links = {{"take off", 0},     {"take up", 0},       {"take care of", 0},
                {"give and take", 9}, {"takeaway food", 0}, {"take in", 0}};
  return take;
}

void AddTakePhrases(writer::Dictionary* dictionary) {
  for (const char* phrase : {"take off", "take up", "take care of",
                             "give and take", "takeaway food", "take in"})
    dictionary->phrases.push_back({phrase, std::string("gloss of ") + phrase});
}

}  // namespace

std::string B(int32_t i) {
  // Three distinct leading bytes in ascending order, then padding, so the
  // rank is i whatever the lengths.
  std::string word = "b";
  // For i from 0 to 99 both letters stay within 'a' to 'j'. B(37) is "bdh" and 37 % 7 = 2 padding
  // bytes, "bdhxx".
  word += static_cast<char>('a' + i / 10);
  word += static_cast<char>('a' + i % 10);
  return word + std::string(static_cast<size_t>(i % 7), 'x');
}

std::string RunPhrase(int32_t i) {
  char phrase[16];
  // The zero padding makes text order equal number order up to 999. Such a phrase takes 8 bytes
  // and its NUL.
  std::snprintf(phrase, sizeof phrase, "run p%03d", static_cast<int>(i));
  return phrase;
}

writer::Dictionary BrowseDictionary() {
  writer::Dictionary dictionary;
  for (int32_t i = 0; i < kBWords; ++i) dictionary.words.push_back(Word(B(i)));
  for (const char* word : {"ant", "apple", "apply", "azure", "Africa", "Apple",
                           "April", "cat", "give", "tab"})
    dictionary.words.push_back(Word(word));
  dictionary.words.push_back(Word("c" + std::string(18, 'x')));
  dictionary.words.push_back(Word("c" + std::string(19, 'x')));
  dictionary.words.push_back(Take());
  AddTakePhrases(&dictionary);

  writer::WordEntry run = Word("run");
  for (int32_t i = 0; i < kRunLinks; ++i) {
    run.links.push_back({RunPhrase(i), 0});
    dictionary.phrases.push_back({RunPhrase(i), "gloss"});
  }
  dictionary.words.push_back(run);

  for (const std::string& word : {kZhong, kZhongGuo, kZhongGuoRen, kZhongHuaRenMin,
                                  kFiveCharacters, kSevenCharacters, kRen})
    dictionary.chinese.push_back({word, "text"});
  return dictionary;
}

writer::Dictionary TakeOnlyDictionary() {
  writer::Dictionary dictionary;
  dictionary.words.push_back(Take());
  AddTakePhrases(&dictionary);
  return dictionary;
}

std::string Lines(std::initializer_list<std::string> texts) {
  std::string lines;
  for (const std::string& text : texts) lines += text + "\r\n";
  return lines;
}

std::string BLines(int32_t first, int32_t last) {
  std::string lines;
  for (int32_t i = first; i <= last; ++i) lines += B(i) + "\r\n";
  return lines;
}

uint32_t Flags(uint32_t bits) { return CallerCode() | bits; }

const std::string& BrowseDictionaryDir() {
  static TempDir dir;
  // A static local is initialised once, so later calls skip the writing. It must follow dir, whose
  // path it uses.
  static const bool written = [] {
    WriteFixture(BrowseDictionary(), dir.path());
    return true;
  }();
  static_cast<void>(written);
  return dir.path();
}

void BrowseTest::SetUp() {
  engine_ = std::make_unique<AttachedEngine>(BrowseDictionaryDir());
}

void BrowseTest::TearDown() {
  // A test may leave the heap refusing allocations, so this is undone before the engine is torn
  // down and the next test starts.
  platform::InjectHeapFailures(0, 0);
  engine_.reset();
}

Answer BrowseTest::Browse(const std::string& source, int32_t mode,
                          uint32_t bits, int32_t size) {
  return Call(&SearchWords, source, mode, Flags(bits), size);
}

}  // namespace vokadic::test

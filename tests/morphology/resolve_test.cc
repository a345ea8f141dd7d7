#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "morphology/headword.h"
#include "morphology/lexicon.h"

namespace vokadic::test {
namespace {

// Word buffers a little larger than the window, so a write past it shows.
constexpr size_t kBufferBytes = 40;
using WordBuffer = std::array<char, kBufferBytes>;

WordBuffer MakeBuffer(const std::string& word) {
  WordBuffer buffer{};
  std::memcpy(buffer.data(), word.data(), word.size());
  return buffer;
}

// The window as it must read afterwards: `text` and NUL up to byte 29.
std::string Window(const WordBuffer& buffer) {
  return std::string(buffer.data(), kWordWindowBytes);
}
std::string Padded(const std::string& text) {
  std::string window = text;
  window.resize(kWordWindowBytes, '\0');
  return window;
}

struct ResolveCase {
  std::string word;
  std::vector<std::string> headwords;
  std::string found;  // empty: nothing is found
  std::string after;  // the buffer's string afterwards
};

std::ostream& operator<<(std::ostream& out, const ResolveCase& c) {
  out << '"' << c.word << "\" in {";
  for (const std::string& h : c.headwords) out << ' ' << h;
  return out << " }";
}

class Resolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(Resolve, FindsAndRewritesTheBuffer) {
  const ResolveCase& c = GetParam();
  const Lexicon lexicon(c.headwords);
  WordBuffer buffer = MakeBuffer(c.word);
  const int32_t index = ResolveHeadword(gEngine, buffer.data());
  EXPECT_EQ(index, c.found.empty() ? -1 : lexicon.IndexOf(c.found));
  EXPECT_EQ(Window(buffer), Padded(c.after));
  for (size_t i = kWordWindowBytes; i < kBufferBytes; ++i) {
    EXPECT_EQ(buffer[i], '\0') << "byte " << i << " written";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Resolve,
    ::testing::Values(
        // Found as given: untouched.
        ResolveCase{"take", {"take"}, "take", "take"},
        ResolveCase{"Take", {"Take", "take"}, "Take", "Take"},
        // Lower-cased.
        ResolveCase{"Take", {"take"}, "take", "take"},
        // A final full stop: without it as typed, then lower-cased with
        // it, then lower-cased without it; each before the next.
        ResolveCase{"Dr.", {"Dr.", "Dr", "dr.", "dr"}, "Dr.", "Dr."},
        ResolveCase{"Dr.", {"Dr", "dr.", "dr"}, "Dr", "Dr"},
        ResolveCase{"Dr.", {"dr.", "dr"}, "dr.", "dr."},
        ResolveCase{"Dr.", {"dr"}, "dr", "dr"},
        ResolveCase{"Dr.", {}, "", "dr"},
        ResolveCase{".", {"."}, ".", "."},
        ResolveCase{".", {}, "", ""},
        ResolveCase{"", {}, "", ""},
        // The rules run on the lower-cased word without its full stop.
        ResolveCase{"Running", {"running", "run"}, "running", "running"},
        ResolveCase{"Running", {"run"}, "run", "run"},
        ResolveCase{"Cities.", {"city"}, "city", "city"},
        // Under three characters no rule applies.
        ResolveCase{"Ox", {"Ox", "ox"}, "Ox", "Ox"},
        ResolveCase{"Ox", {"ox"}, "ox", "ox"},
        ResolveCase{"Ox", {}, "", "ox"},
        ResolveCase{"Os", {"o"}, "", "os"},
        // Not found: lower-cased, without the final full stop.
        ResolveCase{"QUIZZES.", {"quiz"}, "", "quizzes"},
        // The three families are tried in turn, each on the word itself,
        // never on what an earlier family left.
        ResolveCase{"kindnesses", {"kind"}, "", "kindnesses"},
        ResolveCase{"kindnesses", {"kindness"}, "kindness", "kindness"},
        ResolveCase{"inactive", {"inace", "active"}, "inace", "inace"},
        ResolveCase{"inactive", {"active"}, "active", "active"},
        ResolveCase{"rebuilds", {"rebuild", "builds"}, "rebuild", "rebuild"},
        ResolveCase{"rebuilds", {"builds", "build"}, "builds", "builds"},
        // Rewritten endings and a moved rest leave no stale letters.
        ResolveCase{"Creation", {"create"}, "create", "create"},
        ResolveCase{"unhappy", {"happy"}, "happy", "happy"},
        ResolveCase{"information", {"inform"}, "", "information"},
        ResolveCase{"happily", {"happy"}, "", "happily"}));

TEST(ResolveHeadword, LowerCasesOnlyTheFirstThirtyBytes) {
  // 35 characters; the rules see the first 29, which end in 's'.
  const std::string word = std::string(27, 'A') + "BSTAILXY";
  const std::string stem = std::string(27, 'a') + "b";
  {
    const Lexicon lexicon({});
    WordBuffer buffer = MakeBuffer(word);
    EXPECT_EQ(ResolveHeadword(gEngine, buffer.data()), -1);
    EXPECT_EQ(std::string(buffer.data()), stem + "stAILXY");
  }
  {
    const Lexicon lexicon({stem});
    WordBuffer buffer = MakeBuffer(word);
    EXPECT_EQ(ResolveHeadword(gEngine, buffer.data()), lexicon.IndexOf(stem));
    // The headword and NUL fill the window; the rest of the word stays.
    EXPECT_EQ(Window(buffer), Padded(stem));
    EXPECT_EQ(std::string(buffer.data() + kWordWindowBytes), "AILXY");
  }
}

TEST(ResolveHeadword, RulesSeeOnlyTheFirstTwentyNineCharacters) {
  // A final 'n' without a rule of its own looks the string up as it is,
  // which can only find the first 29 characters of a longer word.
  const std::string head = std::string(28, 'c') + "n";
  const Lexicon lexicon({head});
  WordBuffer buffer = MakeBuffer(head + "XYZ");
  EXPECT_EQ(ResolveHeadword(gEngine, buffer.data()), lexicon.IndexOf(head));
  EXPECT_EQ(Window(buffer), Padded(head));
  EXPECT_EQ(std::string(buffer.data() + kWordWindowBytes), "YZ");
}

TEST(ResolveHeadword, LowerCasesTheWindowBehindTheTerminator) {
  // Not found: the whole window is lower-cased, bytes behind the word too.
  const Lexicon lexicon({});
  WordBuffer buffer = MakeBuffer("Ab");
  std::memcpy(buffer.data() + 3, "CD", 2);
  buffer[kWordWindowBytes - 1] = 'E';
  buffer[kWordWindowBytes] = 'F';
  EXPECT_EQ(ResolveHeadword(gEngine, buffer.data()), -1);
  EXPECT_EQ(std::string(buffer.data()), "ab");
  EXPECT_EQ(std::string(buffer.data() + 3), "cd");
  EXPECT_EQ(buffer[kWordWindowBytes - 1], 'e');
  EXPECT_EQ(buffer[kWordWindowBytes], 'F');
}

TEST(ResolveHeadword, ReducedWordClearsTheWindowBehindIt) {
  const Lexicon lexicon({"city"});
  WordBuffer buffer = MakeBuffer("cities");
  std::memcpy(buffer.data() + 7, "GARBAGE", 7);
  EXPECT_EQ(ResolveHeadword(gEngine, buffer.data()), lexicon.IndexOf("city"));
  EXPECT_EQ(Window(buffer), Padded("city"));
}

TEST(ResolveHeadword, EmptyTableFindsNothing) {
  // No dictionary attached at all: every lookup fails.
  WordBuffer buffer = MakeBuffer("Cities.");
  EXPECT_EQ(ResolveHeadword(gEngine, buffer.data()), -1);
  EXPECT_EQ(std::string(buffer.data()), "cities");
}

TEST(IsLetter, OnlyAsciiLetters) {
  struct Case {
    uint8_t byte;
    int32_t letter;
  };
  const Case cases[] = {
      {'A', 1}, {'Z', 1}, {'a', 1}, {'z', 1}, {'m', 1},  {'Q', 1},
      {'@', 0}, {'[', 0}, {'`', 0}, {'{', 0}, {'0', 0},  {' ', 0},
      {'.', 0}, {0, 0},   {0x80, 0}, {0xA0, 0}, {0xC1, 0}, {0xE1, 0},
      {0xFF, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLetter(c.byte), c.letter) << "byte " << int{c.byte};
  }
}

}  // namespace
}  // namespace vokadic::test

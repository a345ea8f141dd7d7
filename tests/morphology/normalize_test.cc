#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "morphology/lexicon.h"
#include "morphology/normalize.h"

namespace vokadic::test {
namespace {

constexpr size_t kGuardBytes = 32;
constexpr char kGuard = '\x5A';

struct Normalized {
  std::string text;
  int32_t cursor;
};

// Normalizes `text` in a buffer of `capacity` bytes followed by guard
// bytes, and fails the test if a guard byte changed. The text is copied
// in without its terminator when it fills the whole capacity.
Normalized Normalize(const std::string& text, int32_t cursor,
                     size_t capacity = kNormalizedBufferBytes) {
  std::vector<char> buffer(capacity + kGuardBytes, kGuard);
  std::memcpy(buffer.data(), text.c_str(), std::min(text.size() + 1, capacity));
  NormalizeSentence(gEngine, buffer.data(), capacity, &cursor);
  for (size_t i = capacity; i < buffer.size(); ++i) {
    if (buffer[i] != kGuard) {
      ADD_FAILURE() << "text buffer of " << capacity << " bytes written at " << i;
      break;
    }
  }
  return {std::string(buffer.data(), strnlen(buffer.data(), capacity)), cursor};
}

struct NormalizeCase {
  std::string text;
  std::vector<std::string> headwords;
  int32_t cursor;
  std::string normalized;
  int32_t mapped;
};

std::ostream& operator<<(std::ostream& out, const NormalizeCase& c) {
  return out << '"' << c.text << "\" cursor " << c.cursor;
}

class NormalizeSentences : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeSentences, RewritesTokensAndMovesTheCursor) {
  const NormalizeCase& c = GetParam();
  const Lexicon lexicon(c.headwords);
  const Normalized result = Normalize(c.text, c.cursor);
  EXPECT_EQ(result.text, c.normalized);
  EXPECT_EQ(result.cursor, c.mapped);
}

const std::string kDigits = "0123456789";
const std::string kRun60 = kDigits + kDigits + kDigits + kDigits + kDigits + kDigits;
// The 60-byte run as three tokens of 28, 28 and 4 bytes.
const std::string kRun60Cut =
    kRun60.substr(0, 28) + " " + kRun60.substr(28, 28) + " " + kRun60.substr(56);

INSTANTIATE_TEST_SUITE_P(
    Sentences, NormalizeSentences,
    ::testing::Values(
        // Spacing collapses; the cursor on the 'c' of "cats" follows it.
        NormalizeCase{"  The cats  sat", {"the", "cat"}, 6, "The cat sat", 4},
        NormalizeCase{"The cats", {"the", "cat"}, 7, "The cat", 4},
        // A cursor on a space moves to the next word.
        NormalizeCase{"The  cats", {"the", "cat"}, 4, "The cat", 4},
        NormalizeCase{"  cats sat", {"cat"}, -5, "cat sat", 0},
        // No byte at or after the cursor: it stays.
        NormalizeCase{"", {}, 3, "", 3},
        NormalizeCase{"   ", {}, 1, "", 1},
        // Trailing spaces leave exactly one.
        NormalizeCase{"cats  ", {"cat"}, 5, "cat ", 5},
        NormalizeCase{"cats  ", {"cat"}, 0, "cat ", 0},
        // The first byte stays as typed; the rest is the headword.
        NormalizeCase{"CATS sat", {"cat"}, 0, "Cat sat", 0},
        NormalizeCase{"Cities.", {"city"}, 0, "City", 0},
        NormalizeCase{"unhappy", {"happy"}, 0, "uappy", 0},
        NormalizeCase{"Unhappy", {"happy"}, 0, "Uappy", 0},
        // A final full stop goes with resolution; a comma never does.
        NormalizeCase{"Mr. Smith", {"mr"}, 4, "Mr Smith", 3},
        NormalizeCase{"Dr, hi", {"dr"}, 0, "Dr, hi", 0},
        NormalizeCase{"Dr, hi", {"dr,"}, 0, "Dr, hi", 0},
        // A token that does not resolve stays exactly as typed.
        NormalizeCase{"CATS", {}, 0, "CATS", 0},
        // Only the space separates tokens.
        NormalizeCase{"cats\tdogs", {"cat", "dog"}, 0, "cats\tdogs", 0},
        // Long runs are cut every 28 bytes, each piece resolved alone; the
        // cursor moves to the start of its piece.
        NormalizeCase{kRun60, {}, 40, kRun60Cut, 29},
        NormalizeCase{kRun60, {}, 59, kRun60Cut, 58},
        NormalizeCase{std::string(28, 'a') + "cats", {"cat"}, 30,
                      std::string(28, 'a') + " cat", 29}));

TEST(NormalizeSentence, KeepsWithinTheCallersBuffer) {
  const Lexicon lexicon({});
  // The cut run needs 63 bytes; the last token does not fit in 61 and is
  // left out, and a cursor in it stays where it was.
  const Normalized result = Normalize(kRun60, 59, kRun60.size() + 1);
  EXPECT_EQ(result.text, kRun60.substr(0, 28) + " " + kRun60.substr(28, 28));
  EXPECT_EQ(result.cursor, 59);
}

TEST(NormalizeSentence, TextWithoutTerminatorStaysInsideTheBuffer) {
  const Lexicon lexicon({});
  const std::string text = "abc defghij";
  const Normalized result = Normalize(text, 0, text.size());
  EXPECT_EQ(result.text, "abc");
}

TEST(NormalizeSentence, NothingWrittenIntoAnEmptyBuffer) {
  char text[] = "cats";
  int32_t cursor = 2;
  NormalizeSentence(gEngine, text, 0, &cursor);
  EXPECT_STREQ(text, "cats");
  EXPECT_EQ(cursor, 2);
}

TEST(NormalizeSentence, KeepsWithinTheResultBuffer) {
  const Lexicon lexicon({});
  std::string text;
  for (int i = 0; i < 400; ++i) text += "ab ";
  const Normalized result = Normalize(text, 0, text.size() + 1);
  // Whole tokens only, as many as fit in 1023 bytes: 341 "ab" and the
  // spaces between them; one more would need 1025 bytes with the NUL.
  EXPECT_EQ(result.text.size(), 341u * 3 - 1);
  EXPECT_EQ(result.text, text.substr(0, result.text.size()));
}

}  // namespace
}  // namespace vokadic::test

// The last link test: the phrase's first occurrence in the cursor's window,
// judged by spaces and the ends of the text only.
#include <gtest/gtest.h>

#include "lookup/english_word.h"

namespace vokadic {
namespace {

struct MatchCase {
  const char* name;
  const char* phrase;
  const char* context;
  int32_t cursor;
  int32_t expected;
};

class MatchPhraseTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchPhraseTest, JudgesFirstOccurrenceInWindow) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(MatchPhraseInContext(c.phrase, c.context, c.cursor), c.expected);
}

const MatchCase kMatchCases[] = {
    {"AtStartFollowedBySpace", "take off", "take off your coat", 0, 1},
    {"AtEndOfText", "take off", "please take off", 7, 1},
    {"FollowedByComma", "take off", "take off, please", 0, 0},
    {"FollowedByLetter", "take off", "take offer", 0, 0},
    {"PrecededByLetter", "take off", "retake off", 2, 0},
    {"PrecededByPunctuation", "take off", "(take off", 1, 0},
    // The first occurrence sits inside a longer word; the whole-word one
    // further on is not looked for.
    {"FirstOccurrenceInsideLongerWord", "take off", "tame off retake off take off", 0, 0},
    // The occurrence need not stand where the cursor is.
    {"OccurrenceAwayFromCursor", "take off", "tame off take off", 0, 1},
    // The window begins `phrase length` bytes before the cursor: an earlier
    // bad occurrence is outside it.
    {"EarlierBadOccurrenceOutsideWindow", "go on", "xgo on and go on", 15, 1},
    {"EarlierBadOccurrenceInsideWindow", "go on", "xgo on and go on", 5, 0},
    {"CursorInsidePhraseSearchesFromStart", "go on", "go on", 4, 1},
    {"NotInWindow", "go on", "go on and more", 13, 0},
    {"NoOccurrence", "take off", "put on your coat", 0, 0},
    {"PhraseLongerThanContext", "take off your coat", "take off", 0, 0},
    {"EmptyContext", "take off", "", 0, 0},
    {"CursorAtEnd", "go", "go", 2, 0},
    {"CursorBeyondEnd", "go", "go", 50, 0},
    {"NegativeCursorSearchesFromStart", "go", "go on", -3, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, MatchPhraseTest, ::testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vokadic

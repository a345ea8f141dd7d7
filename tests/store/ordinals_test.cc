// Ordinals and phrase offsets over hand-set GroupTables.
#include <gtest/gtest.h>

#include "resident_table.h"
#include "store/ordinals.h"

namespace vokadic {
namespace {

using test::CleanEngine;

void SetGroups(GroupTable& groups, std::initializer_list<int32_t> values) {
  int32_t i = 0;
  int32_t last = 0;
  for (int32_t v : values) groups[i++] = last = v;
  for (; i < kGroupCount; ++i) groups[i] = last;
}

TEST(Ordinals, SumShorterGroupsPlusIndex) {
  CleanEngine clean;
  // Length 1: 3 entries (0..3), length 2: none, length 3: 2 entries (3..9),
  // length 4: 1 entry (9..13).
  SetGroups(gEngine.wordGroups, {0, 3, 3, 9, 13});
  EXPECT_EQ(WordOrdinal(gEngine, 1, 2), 2);
  EXPECT_EQ(WordOrdinal(gEngine, 2, 0), 3);
  EXPECT_EQ(WordOrdinal(gEngine, 3, 1), 4);
  EXPECT_EQ(WordOrdinal(gEngine, 4, 0), 5);
  EXPECT_EQ(WordOrdinal(gEngine, 5, 0), 6);
}

TEST(Ordinals, ChineseCountsTwoByteCharacters) {
  CleanEngine clean;
  // One character: 3 words (6 bytes); two characters: 2 words (8 bytes).
  SetGroups(gEngine.chineseGroups, {0, 6, 14});
  EXPECT_EQ(ChineseOrdinal(gEngine, 2, 1), 1);
  EXPECT_EQ(ChineseOrdinal(gEngine, 4, 0), 3);
  EXPECT_EQ(ChineseOrdinal(gEngine, 6, 0), 5);
}

TEST(Ordinals, EachTermTruncatesOnItsOwn) {
  CleanEngine clean;
  // A length-2 group of 5 bytes counts 2 entries, a length-3 group of
  // 7 bytes counts 2: 2 + 2, not 12 / something.
  SetGroups(gEngine.wordGroups, {0, 0, 5, 12});
  EXPECT_EQ(WordOrdinal(gEngine, 4, 0), 4);
}

TEST(LocatePhraseOffset, FindsTheGroupAndOrdinal) {
  CleanEngine clean;
  // Length 2: body 0..4 (2 entries); length 3 empty; length 4: 4..12.
  SetGroups(gEngine.phraseGroups, {0, 0, 4, 4, 12});
  struct Case { int32_t p; bool found; int32_t length; int32_t ordinal; };
  const Case cases[] = {
      {0, true, 2, 0},   {2, true, 2, 1},  {3, true, 2, 1},  // inside entry 1
      {4, true, 4, 2},   {8, true, 4, 3},  {12, false, 0, 0},
      {-1, false, 0, 0}, {1000, false, 0, 0}};
  for (const Case& c : cases) {
    const PhraseLocation where = LocatePhraseOffset(gEngine, c.p);
    EXPECT_EQ(where.found, c.found) << c.p;
    if (c.found) {
      EXPECT_EQ(where.length, c.length) << c.p;
      EXPECT_EQ(where.ordinal, c.ordinal) << c.p;
    }
  }
}

}  // namespace
}  // namespace vokadic

// The five searches over hand-laid tables: bisection edge cases, the
// prefix step-back, bounds, unloaded tables and GroupTables that lie.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "store/search.h"
#include "support/fixture.h"
#include "resident_table.h"

namespace vokadic {
namespace {

using test::CleanEngine;
using test::InstallChinese;
using test::InstallWords;

// The tests lay a table into gEngine, run a search and compare the index it returns, which counts
// from 0 within one length group, or -1 for no match. Word and Chinese tables are installed in
// memory, and some tests then alter the group numbers so that they no longer fit the body. Phrases
// are searched in a file, so FindPhraseTest writes one and points dataDirectory at it. Entries of
// one length must be listed in ascending byte order, because LayOut keeps the given order and the
// searches bisect.
struct WordCase {
  // Becomes the test's name, so it must be unique within the suite and hold just letters, digits
  // or underscores.
  const char* name;
  std::vector<std::string> table;
  std::string query;
  int32_t expected;
};

class FindWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(FindWordTest, FindsTheIndexWithinItsLengthGroup) {
  CleanEngine clean;
  InstallWords(GetParam().table);
  EXPECT_EQ(FindWord(gEngine, GetParam().query.c_str()), GetParam().expected);
}

// In OtherGroupsIgnored "bee" is fourth in the list but second among the three-letter words, so
// the answer is 1. "Take" goes before "take" because capitals have lower byte values. The two
// cases with long words mark the limit: 99 bytes are found, 100 are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindWordTest,
    ::testing::Values(
        WordCase{"OneEntryFound", {"cat"}, "cat", 0},
        WordCase{"OneEntryMissing", {"cat"}, "cow", -1},
        WordCase{"TwoEntriesFirst", {"ant", "bee"}, "ant", 0},
        WordCase{"TwoEntriesSecond", {"ant", "bee"}, "bee", 1},
        WordCase{"AboveEvery", {"ant", "bee", "cat"}, "zoo", -1},
        WordCase{"BelowEvery", {"bee", "cat", "dog"}, "ant", -1},
        WordCase{"BetweenEntries", {"ant", "cat", "eel"}, "bee", -1},
        WordCase{"OtherGroupsIgnored", {"a", "ox", "ant", "bee", "goat"}, "bee", 1},
        WordCase{"CapitalIsAnotherEntry", {"Take", "take"}, "take", 1},
        WordCase{"SmallDoesNotFindCapital", {"Take"}, "take", -1},
        WordCase{"LastOfSeven", {"aa", "bb", "cc", "dd", "ee", "ff", "gg"}, "gg", 6},
        WordCase{"FirstOfSeven", {"aa", "bb", "cc", "dd", "ee", "ff", "gg"}, "aa", 0},
        WordCase{"EmptyWord", {"a"}, "", -1},
        WordCase{"HundredBytes", {std::string(99, 'a')}, std::string(100, 'a'), -1},
        WordCase{"NinetyNineBytes", {std::string(99, 'a')}, std::string(99, 'a'), 0}),
    [](const auto& info) { return info.param.name; });

TEST(FindWord, UnloadedTableFindsNothing) {
  CleanEngine clean;
  gEngine.wordGroups[0] = 0;
  gEngine.wordGroups[1] = 3;  // a group that claims entries, no body
  EXPECT_EQ(FindWord(gEngine, "a"), -1);
  EXPECT_EQ(FindWordPrefix(gEngine, "a", 1), -1);
}

TEST(FindWord, GroupTablePointingPastTheBodyNeverProbesOutside) {
  CleanEngine clean;
  InstallWords({"ant", "bee", "cat"});
  // The length-3 group claims far more than the 9-byte body holds.
  gEngine.wordGroups[3] = 9 + 3 * 1000;
  EXPECT_EQ(FindWord(gEngine, "cat"), 2);
  EXPECT_EQ(FindWord(gEngine, "zzz"), -1);
  gEngine.wordGroups[2] = 5000;  // a group that starts past the end
  gEngine.wordGroups[3] = 6000;
  EXPECT_EQ(FindWord(gEngine, "ant"), -1);
  gEngine.wordGroups[2] = -300;  // negative start
  EXPECT_EQ(FindWord(gEngine, "ant"), -1);
}

TEST(FindWord, DecreasingGroupFindsNothing) {
  CleanEngine clean;
  InstallWords({"ant", "bee"});
  gEngine.wordGroups[3] = gEngine.wordGroups[2] - 3;
  EXPECT_EQ(FindWord(gEngine, "ant"), -1);
}

// `length` picks the group to search, in bytes, and is not the length of `prefix`: "c" with length
// 3 looks for three-letter words that begin with c.
struct PrefixCase {
  const char* name;
  std::vector<std::string> table;
  std::string prefix;
  int32_t length;
  int32_t expected;
};

class FindWordPrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(FindWordPrefixTest, FindsTheFirstEntryOfTheRun) {
  CleanEngine clean;
  InstallWords(GetParam().table);
  EXPECT_EQ(FindWordPrefix(gEngine, GetParam().prefix.c_str(), GetParam().length),
            GetParam().expected);
}

// In StepsBackToRunStart the middle entry, "can" at 3, already begins with c, but the answer is
// the start of the run, "cab" at 1. RunReachesGroupStart has no smaller entry in front of the run,
// so the step back must stop at index 0. "antelope" begins with "ant", yet its 8 bytes cannot be a
// prefix of a 3-byte entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindWordPrefixTest,
    ::testing::Values(
        PrefixCase{"StepsBackToRunStart",
                   {"bat", "cab", "cad", "can", "cap", "car", "dog"}, "c", 3, 1},
        PrefixCase{"RunReachesGroupStart", {"cab", "cad", "can", "dog"}, "c", 3, 0},
        PrefixCase{"PrefixBeginsEveryEntry", {"cab", "cad", "can"}, "ca", 3, 0},
        PrefixCase{"EmptyPrefixBeginsEvery", {"ant", "bee", "cat"}, "", 3, 0},
        PrefixCase{"FullWidthLikeExact", {"ant", "bee", "cat"}, "cat", 3, 2},
        PrefixCase{"NoEntryBegins", {"ant", "bee"}, "c", 3, -1},
        PrefixCase{"PrefixLongerThanWidth", {"ant"}, "antelope", 3, -1},
        PrefixCase{"LengthZero", {"a"}, "a", 0, -1},
        PrefixCase{"LengthHundred", {"a"}, "a", 100, -1},
        PrefixCase{"EmptyGroup", {"ant"}, "a", 4, -1}),
    [](const auto& info) { return info.param.name; });

TEST(FindChinese, ExactAndPrefixOverCharacterGroups) {
  CleanEngine clean;
  // 中 (D6D0), 中国 (D6D0 B9FA), 中文 (D6D0 CEC4), 人 (C8CB)
  InstallChinese({"\xC8\xCB", "\xD6\xD0", "\xD6\xD0\xB9\xFA", "\xD6\xD0\xCE\xC4"});
  EXPECT_EQ(FindChineseWord(gEngine, "\xD6\xD0"), 1);
  EXPECT_EQ(FindChineseWord(gEngine, "\xD6\xD0\xCE\xC4"), 1);
  EXPECT_EQ(FindChineseWord(gEngine, "\xD6\xD0\xCE"), -1);  // odd length
  EXPECT_EQ(FindChineseWord(gEngine, ""), -1);
  EXPECT_EQ(FindChineseWord(gEngine, std::string(100, '\xB0').c_str()), -1);
  EXPECT_EQ(FindChinesePrefix(gEngine, "\xD6\xD0", 4), 0);
  EXPECT_EQ(FindChinesePrefix(gEngine, "\xD6\xD0", 3), -1);
  EXPECT_EQ(FindChinesePrefix(gEngine, "\xC8\xCB", 4), -1);
}

TEST(FindChinese, UnloadedTableFindsNothing) {
  CleanEngine clean;
  gEngine.chineseGroups[1] = 2;
  EXPECT_EQ(FindChineseWord(gEngine, "\xD6\xD0"), -1);
  EXPECT_EQ(FindChinesePrefix(gEngine, "\xD6\xD0", 2), -1);
}

// The phrase table on disk, laid out by hand: GroupTable, then the body.
class FindPhraseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<std::string> phrases = {"go on", "put on", "give up",
                                              "take off", "look after"};
    GroupTable groups;
    body_ = test::LayOut(phrases, 1, groups);
    std::string file(kGroupTableBytes, '\0');
    for (int32_t i = 0; i < kGroupCount; ++i)
      EncodeU32(reinterpret_cast<uint8_t*>(&file[4 * i]), static_cast<uint32_t>(groups[i]));
    file_ = file + body_;
    std::memcpy(gEngine.phraseGroups, groups, sizeof groups);
    const std::string directory = dir_.path() + "/";
    std::memcpy(gEngine.dataDirectory, directory.c_str(), directory.size() + 1);
    gEngine.heldFiles = platform::CreateHeldFiles();
    test::WriteFileBytes(dir_.File(kPhraseTableFile), file_);
  }

  CleanEngine clean_;
  test::TempDir dir_;
  std::string body_;
  std::string file_;
};

TEST_F(FindPhraseTest, FindsPhrasesOnDisk) {
  EXPECT_EQ(FindPhrase(gEngine, "go on"), 0);
  EXPECT_EQ(FindPhrase(gEngine, "put on"), 0);
  EXPECT_EQ(FindPhrase(gEngine, "give up"), 0);
  EXPECT_EQ(FindPhrase(gEngine, "take off"), 0);
  EXPECT_EQ(FindPhrase(gEngine, "look after"), 0);
  EXPECT_EQ(FindPhrase(gEngine, "go up"), -1);
  EXPECT_EQ(FindPhrase(gEngine, ""), -1);
}

TEST_F(FindPhraseTest, MissingTableFindsNothing) {
  std::remove(dir_.File(kPhraseTableFile).c_str());
  EXPECT_EQ(FindPhrase(gEngine, "go on"), -1);
}

TEST_F(FindPhraseTest, EntryCutOffByTheFileEndIsNotCompared) {
  // Keep only the first two bytes of "look after": the rest never arrives,
  // so nothing may compare equal by chance.
  test::WriteFileBytes(dir_.File(kPhraseTableFile),
                       file_.substr(0, file_.size() - 8));
  EXPECT_EQ(FindPhrase(gEngine, "look after"), -1);
  EXPECT_EQ(FindPhrase(gEngine, "go on"), 0);
}

}  // namespace
}  // namespace vokadic

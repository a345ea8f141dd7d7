// Attach and detach: every row of the loading failure table, each on a
// small folder of hand-made table files, and the data directory rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "store/search.h"
#include "support/fixture.h"

namespace vokadic {
namespace {

// A table file: a GroupTable whose values are all `groupValue`, then the
// body bytes scrambled as one buffer.
std::string TableFile(int32_t groupValue, std::string body) {
  std::string file(kGroupTableBytes, '\0');
  for (int32_t i = 0; i < kGroupCount; ++i)
    EncodeU32(reinterpret_cast<uint8_t*>(&file[4 * i]), static_cast<uint32_t>(groupValue));
  // Descramble does the scrambling here too: the tests rely on a second pass over the same bytes
  // restoring the original. The body is passed by value, so the caller's string stays readable for
  // comparison.
  Descramble(reinterpret_cast<uint8_t*>(body.data()), static_cast<int32_t>(body.size()));
  return file + body;
}

class AttachTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngineState(); }
  void TearDown() override {
    platform::InjectHeapFailures(0, 0);
    EngineDetach();
    ResetEngineState();
  }
  void Write(const char* name, const std::string& bytes) {
    test::WriteFileBytes(dir_.File(name), bytes);
  }
  void WriteAllTables() {
    Write(kWordTableFile, TableFile(11, "wordbodybytes"));
    Write(kPhraseTableFile, TableFile(22, "plain phrases"));
    Write(kChineseTableFile, TableFile(33, "\xD6\xD0\xCE\xC4"));
  }
  int32_t Load() {
    const std::string directory = dir_.path() + "/";
    std::memcpy(gEngine.dataDirectory, directory.c_str(), directory.size() + 1);
    // A test that loads more than once lets the set of the load before go.
    if (gEngine.heldFiles != nullptr) platform::DestroyHeldFiles(gEngine.heldFiles);
    gEngine.heldFiles = platform::CreateHeldFiles();
    return LoadResidentTables(gEngine);
  }

#if !defined(_WIN32)
  // Loads a word table whose bodies are read on demand, by mapping or by
  // pread, beside plain phrase and Chinese tables.
  int32_t LoadOnDemand(const std::string& wordTable, bool mapped) {
    Write(kWordTableFile, wordTable);
    Write(kPhraseTableFile, TableFile(22, "plain phrases"));
    Write(kChineseTableFile, TableFile(33, "\xD6\xD0\xCE\xC4"));
    platform::ReleaseFiles(gEngine.heldFiles);
    platform::UseMappedReads(mapped);
    gEngine.bodiesOnDemand = 1;
    return Load();
  }
#endif

  test::TempDir dir_;
};

struct Loaded {
  bool wordGroups, wordBody, phraseGroups, chineseGroups, chineseBody;
};

// One entry can stand for a whole GroupTable because TableFile gives every entry the same value.
// Index 5 is an arbitrary choice within it.
Loaded StateNow() {
  return {gEngine.wordGroups[5] == 11, gEngine.wordTableBody != nullptr,
          gEngine.phraseGroups[5] == 22, gEngine.chineseGroups[5] == 33,
          gEngine.chineseTableBody != nullptr};
}

// The fields of Loaded follow the order of loading, so a failure shows as a run of true followed
// by false. What was loaded before the failing step stays in place.
void ExpectState(const Loaded& want) {
  const Loaded got = StateNow();
  EXPECT_EQ(got.wordGroups, want.wordGroups);
  EXPECT_EQ(got.wordBody, want.wordBody);
  EXPECT_EQ(got.phraseGroups, want.phraseGroups);
  EXPECT_EQ(got.chineseGroups, want.chineseGroups);
  EXPECT_EQ(got.chineseBody, want.chineseBody);
  // A table that did not load leaves its GroupTable all zeros.
  if (!want.phraseGroups) {
    for (int32_t v : gEngine.phraseGroups) EXPECT_EQ(v, 0);
  }
}

TEST_F(AttachTest, AllTablesLoadAndBodiesAreDescrambled) {
  WriteAllTables();
  EXPECT_EQ(Load(), 1);
  ExpectState({true, true, true, true, true});
  EXPECT_EQ(gEngine.wordTableLength, 13);
  EXPECT_EQ(std::memcmp(gEngine.wordTableBody, "wordbodybytes", 13), 0);
  EXPECT_EQ(std::memcmp(gEngine.chineseTableBody, "\xD6\xD0\xCE\xC4", 4), 0);
}

#if !defined(_WIN32)
// The bodies come out the same read in place from the mapping (copied and
// descrambled in one pass) as read by pread, at lengths that end inside
// and at the end of the descrambler's blocks.
TEST_F(AttachTest, BodiesAreTheSameReadInPlaceOrByPread) {
  for (const size_t length : {1u, 79u, 80u, 81u, 1003u}) {
    std::string word(length, '\0'), chinese(length + 1, '\0');
    for (size_t i = 0; i < word.size(); ++i) word[i] = static_cast<char>('a' + i % 26);
    for (size_t i = 0; i < chinese.size(); ++i) chinese[i] = static_cast<char>(0xB0 + i % 16);
    Write(kWordTableFile, TableFile(11, word));
    Write(kPhraseTableFile, TableFile(22, "plain phrases"));
    Write(kChineseTableFile, TableFile(33, chinese));
    for (const bool mapped : {true, false}) {
      platform::ReleaseFiles(gEngine.heldFiles);
      platform::UseMappedReads(mapped);
      ASSERT_EQ(Load(), 1);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(gEngine.wordTableBody),
                            static_cast<size_t>(gEngine.wordTableLength)),
                word) << length << (mapped ? " mapped" : " pread");
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(gEngine.chineseTableBody),
                            static_cast<size_t>(gEngine.chineseTableLength)),
                chinese) << length << (mapped ? " mapped" : " pread");
      FreeResidentTables(gEngine);
    }
  }
  platform::ReleaseFiles(gEngine.heldFiles);
  platform::UseMappedReads(true);
}

// A table file whose GroupTable holds `bounds` (the rest of it the last
// bound) over `body`, scrambled as one buffer.
std::string GroupedTableFile(const std::vector<int32_t>& bounds, std::string body) {
  std::string file = TableFile(bounds.back(), std::move(body));
  for (size_t i = 0; i < bounds.size(); ++i)
    EncodeU32(reinterpret_cast<uint8_t*>(&file[4 * i]), static_cast<uint32_t>(bounds[i]));
  return file;
}

// Word groups of widths 1 to 4 whose starts fall inside and on the
// descrambler's blocks and key: each read on demand gives the bytes the
// whole body read at attach holds, by mapping and by pread, whichever
// group is asked for first; a group that is never searched is never read.
TEST_F(AttachTest, GroupsReadOnDemandAreTheBodyReadWhole) {
  const std::vector<int32_t> bounds = {0, 1, 83, 383, 1003};
  std::string word(1003, '\0');
  for (size_t i = 0; i < word.size(); ++i) word[i] = static_cast<char>('a' + i % 26);
  Write(kWordTableFile, GroupedTableFile(bounds, word));
  Write(kPhraseTableFile, TableFile(22, "plain phrases"));
  Write(kChineseTableFile, GroupedTableFile({0, 4}, "\xD6\xD0\xCE\xC4"));
  for (const bool mapped : {true, false}) {
    for (const int32_t first : {1, 3}) {
      platform::ReleaseFiles(gEngine.heldFiles);
      platform::UseMappedReads(mapped);
      gEngine.bodiesOnDemand = 1;
      ASSERT_EQ(Load(), 1);
      const std::string where = std::to_string(first) + (mapped ? " mapped" : " pread");
      ResidentEntries group;
      ASSERT_TRUE(WordGroupEntries(gEngine, first, &group)) << where;
      for (int32_t length = 1; length <= 4; ++length) {
        if (length != first) {
          EXPECT_EQ(gEngine.wordGroupRead[length], 0) << where;
        }
        ASSERT_TRUE(WordGroupEntries(gEngine, length, &group)) << where;
        EXPECT_EQ(group.count * group.width, bounds[length] - bounds[length - 1]) << where;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(group.start),
                              static_cast<size_t>(group.count * group.width)),
                  word.substr(bounds[length - 1], bounds[length] - bounds[length - 1]))
            << length << " after " << where;
      }
      ASSERT_TRUE(ChineseGroupEntries(gEngine, 2, &group)) << where;
      EXPECT_EQ(std::memcmp(group.start, "\xD6\xD0\xCE\xC4", 4), 0) << where;
      FreeResidentTables(gEngine);
      EXPECT_EQ(gEngine.wordGroupRead[first], 0) << where;
    }
  }
  platform::ReleaseFiles(gEngine.heldFiles);
  platform::UseMappedReads(true);
}

// Sorted four-letter words aaaa, aaab, ... as one group's body.
std::string FourLetterWords(int32_t count) {
  std::string body;
  for (int32_t n = 0; n < count; ++n) {
    char word[4];
    for (int32_t place = 3, rest = n; place >= 0; --place, rest /= 26)
      word[place] = static_cast<char>('a' + rest % 26);
    body.append(word, sizeof word);
  }
  return body;
}

// A word looked up in a group read on demand reads only the pages its
// bisection probes, never the whole group, and finds what the body read
// whole finds, by mapping and by pread; cut short under the engine, a
// word whose page lies past the cut is not found, nor taken as read.
TEST_F(AttachTest, ALookupOnDemandReadsOnlyThePagesItProbes) {
  constexpr int32_t kWords = 3000;  // 12,000 bytes: three pages of the body
  const std::string words = FourLetterWords(kWords);
  const std::vector<int32_t> bounds = {0, 0, 0, 0, 4 * kWords};
  for (const bool mapped : {true, false}) {
    ASSERT_EQ(LoadOnDemand(GroupedTableFile(bounds, words), mapped), 1);
    const char* where = mapped ? "mapped" : "pread";
    for (const int32_t n : {0, 1, 1023, 1024, 2047, kWords - 1}) {
      const std::string word = words.substr(static_cast<size_t>(4 * n), 4);
      EXPECT_EQ(FindWord(gEngine, word.c_str()), n) << word << " " << where;
    }
    EXPECT_EQ(FindWord(gEngine, "zzzz"), -1) << where;
    EXPECT_EQ(gEngine.wordGroupRead[4], 0) << where;
    FreeResidentTables(gEngine);
    // Again, cut short before any lookup: the bisection's first probe
    // lies on the second page, past the cut.
    platform::ReleaseFiles(gEngine.heldFiles);
    ASSERT_EQ(Load(), 1);
    ASSERT_EQ(::truncate(dir_.File(kWordTableFile).c_str(), kGroupTableBytes + 100), 0);
    EXPECT_EQ(FindWord(gEngine, words.substr(0, 4).c_str()), -1) << where;
    FreeResidentTables(gEngine);
  }
  platform::ReleaseFiles(gEngine.heldFiles);
  platform::UseMappedReads(true);
}

// A word table cut short after attach: a group past the cut cannot be
// had, by mapping or by pread, and is not taken as read. The last group
// ends pages past the cut, where a mapping's read faults.
TEST_F(AttachTest, AGroupOnDemandPastACutIsRefused) {
  constexpr int32_t kPastTheCut = 4 * 4096;
  const std::vector<int32_t> bounds = {0, 1, 83, 383, 383 + kPastTheCut};
  const std::string word(static_cast<size_t>(bounds.back()), 'w');
  for (const bool mapped : {true, false}) {
    ASSERT_EQ(LoadOnDemand(GroupedTableFile(bounds, word), mapped), 1);
    ResidentEntries group;
    ASSERT_TRUE(WordGroupEntries(gEngine, 1, &group));
    ASSERT_EQ(::truncate(dir_.File(kWordTableFile).c_str(), kGroupTableBytes + 100), 0);
    EXPECT_FALSE(WordGroupEntries(gEngine, 4, &group)) << (mapped ? "mapped" : "pread");
    EXPECT_EQ(gEngine.wordGroupRead[4], 0);
    FreeResidentTables(gEngine);
  }
  platform::ReleaseFiles(gEngine.heldFiles);
  platform::UseMappedReads(true);
}
#endif

TEST_F(AttachTest, WordTableCannotBeOpened) {
  WriteAllTables();
  std::remove(dir_.File(kWordTableFile).c_str());
  EXPECT_EQ(Load(), 0);
  ExpectState({false, false, false, false, false});
}

TEST_F(AttachTest, NoMemoryForTheWordBody) {
  WriteAllTables();
  // No allocation is granted before the one refusal, so it hits the word body, the first block
  // requested. The word GroupTable is already filled by then.
  platform::InjectHeapFailures(0, 1);
  EXPECT_EQ(Load(), 0);
  ExpectState({true, false, false, false, false});
}

TEST_F(AttachTest, PhraseTableCannotBeOpened) {
  WriteAllTables();
  std::remove(dir_.File(kPhraseTableFile).c_str());
  EXPECT_EQ(Load(), 0);
  ExpectState({true, true, false, false, false});
}

TEST_F(AttachTest, ChineseTableCannotBeOpened) {
  WriteAllTables();
  std::remove(dir_.File(kChineseTableFile).c_str());
  EXPECT_EQ(Load(), 0);
  ExpectState({true, true, true, false, false});
}

TEST_F(AttachTest, NoMemoryForTheChineseBody) {
  WriteAllTables();
  // The first allocation, for the word body, is granted and the second refused. That this second
  // one is the Chinese body shows that loading the phrase table in between allocates nothing.
  platform::InjectHeapFailures(1, 1);
  EXPECT_EQ(Load(), 0);
  ExpectState({true, true, true, true, false});
}

TEST_F(AttachTest, EmptyWordTableStopsLikeAFailedAllocation) {
  WriteAllTables();
  // The file exists and opens but holds no bytes. Loading ends there, so the phrase GroupTable
  // stays zero although its file is complete.
  Write(kWordTableFile, "");
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(gEngine.wordTableBody, nullptr);
  for (int32_t v : gEngine.phraseGroups) EXPECT_EQ(v, 0);
}

TEST_F(AttachTest, ShortTableFileGivesAPresentEmptyBody) {
  WriteAllTables();
  // 8 bytes: G[0] = 5, G[1] = 7, the rest of the GroupTable stays 0.
  std::string shortFile(8, '\0');
  EncodeU32(reinterpret_cast<uint8_t*>(&shortFile[0]), 5);
  EncodeU32(reinterpret_cast<uint8_t*>(&shortFile[4]), 7);
  Write(kWordTableFile, shortFile);
  // Unlike an empty file, one that ends inside the GroupTable does not stop the load. The body
  // pointer is set with length 0, so a non-null pointer alone does not mean there are bytes to
  // read.
  EXPECT_EQ(Load(), 1);
  EXPECT_NE(gEngine.wordTableBody, nullptr);
  EXPECT_EQ(gEngine.wordTableLength, 0);
  EXPECT_EQ(gEngine.wordGroups[0], 5);
  EXPECT_EQ(gEngine.wordGroups[1], 7);
  EXPECT_EQ(gEngine.wordGroups[2], 0);
}

TEST_F(AttachTest, OnlyWordAndPhraseTables) {
  WriteAllTables();
  std::remove(dir_.File(kChineseTableFile).c_str());
  // The result is not checked here, only that the missing third table leaves the first two usable.
  Load();
  EXPECT_EQ(std::memcmp(gEngine.wordTableBody, "wordbodybytes", 13), 0);
  EXPECT_EQ(gEngine.phraseGroups[99], 22);
  EXPECT_EQ(gEngine.chineseTableBody, nullptr);
}

TEST_F(AttachTest, LoadingAgainWithABodyPresentReadsNothing) {
  WriteAllTables();
  std::remove(dir_.File(kChineseTableFile).c_str());
  Load();  // word body present, Chinese absent
  const uint64_t opened = platform::Counters().filesOpened;
  EXPECT_EQ(LoadResidentTables(gEngine), 1);
  EXPECT_EQ(platform::Counters().filesOpened, opened);
}

TEST_F(AttachTest, FreeingTwiceReleasesEachBlockOnce) {
  WriteAllTables();
  Load();
  FreeResidentTables(gEngine);
  EXPECT_EQ(gEngine.wordTableBody, nullptr);
  EXPECT_EQ(gEngine.chineseTableBody, nullptr);
  FreeResidentTables(gEngine);  // a double free would fail under the sanitizers
  EXPECT_EQ(gEngine.wordGroups[5], 11);  // GroupTables stay as they are
}

TEST_F(AttachTest, ThreadNotificationsChangeOnlyTheModuleHandle) {
  // Only the address of marker is used, as a module handle, so it needs no value.
  int marker;
  EXPECT_EQ(LibraryEntry(&marker, platform::kThreadAttach, nullptr), 1);
  EXPECT_EQ(gEngine.moduleHandle, &marker);
  EXPECT_EQ(gEngine.wordList, nullptr);
  EXPECT_EQ(gEngine.dataDirectory[0], '\0');
  // The handle is stored on every notification, detach included, so passing null here replaces the
  // earlier one.
  EXPECT_EQ(LibraryEntry(nullptr, platform::kThreadDetach, nullptr), 1);
  EXPECT_EQ(gEngine.moduleHandle, nullptr);
}

TEST_F(AttachTest, AttachWithoutDataStillLoadsAndMakesTheList) {
  // Being static, the variable has an address inside the program's own image, unlike a local on
  // the stack.
  static int inThisProgram;
  // Attach reports success even though no table was loaded, as the zero groups below show. The
  // list exists but is empty.
  EXPECT_EQ(LibraryEntry(&inThisProgram, platform::kProcessAttach, nullptr), 1);
  EXPECT_NE(gEngine.wordList, nullptr);
  EXPECT_EQ(platform::ListCount(gEngine.wordList), 0);
  const size_t length = std::strlen(gEngine.dataDirectory);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(gEngine.dataDirectory[length - 1], platform::kPathSeparator);
  for (int32_t v : gEngine.wordGroups) EXPECT_EQ(v, 0);
  EXPECT_EQ(LibraryEntry(&inThisProgram, platform::kProcessDetach, nullptr), 1);
  EXPECT_EQ(gEngine.wordList, nullptr);
}

TEST(CutToDirectory, KeepsThePathUpToItsLastSeparator) {
  const std::string sep(1, platform::kPathSeparator);
  struct Case { std::string path, directory; };
  const Case cases[] = {
      {sep + "a" + sep + "b" + sep + "lib.so", sep + "a" + sep + "b" + sep},
      {sep + "lib.so", sep + "lib.so"},  // the first byte is never examined
      {"lib.so", "lib.so"},
      {"", ""},
      {"a" + sep, "a" + sep}};
  for (const Case& c : cases) {
    std::string buffer = c.path;
    // The cut happens in place, so the buffer carries its own NUL, and even the empty path has one
    // byte to pass.
    buffer.push_back('\0');
    CutToDirectory(buffer.data());
    // The string object keeps its old size after the cut, so the comparison reads only up to the
    // first NUL. With '/' as separator, "/a/b/lib.so" becomes "/a/b/".
    EXPECT_EQ(std::string(buffer.c_str()), c.directory) << c.path;
  }
}

TEST(DataDirectory, NoDirectoryOpensNoTable) {
  ResetEngineState();
  test::TempDir dir;
  // A path without a separator would name the library file itself.
  std::strcpy(gEngine.dataDirectory, "libvokadic.so");
  EXPECT_EQ(LoadResidentTables(gEngine), 0);
  gEngine.dataDirectory[0] = '\0';
  EXPECT_EQ(LoadResidentTables(gEngine), 0);
  ResetEngineState();
}

}  // namespace
}  // namespace vokadic

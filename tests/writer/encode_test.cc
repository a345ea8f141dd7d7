// What the writer refuses, what it accepts at the limits, and that its
// output depends on the dictionary alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "support/fixture.h"
#include "writer/dictionary_writer.h"
#include "writer/entry_limits.h"

namespace vokadic::test {
namespace {

using writer::DataFileSet;
using writer::Dictionary;

// A small dictionary that the writer accepts, so a refusal comes from what a test adds. Tests
// reach into it by position: words[0] is take, words[1] is go, phrases[1] is go on and chinese[0]
// is the one Chinese word. Reordering these lists would change what the cases spoil and the names
// their messages expect.
Dictionary Base() {
  Dictionary d;
  d.words = {{"take", "v.", {{"take off", 0}}}, {"go", "v.", {}}};
  d.phrases = {{"take off", "gloss"}, {"go on", "gloss"}};
  d.chinese = {{"\xC4\xC3", "take"}};
  return d;
}

std::string Repeat(const char* unit, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += unit;
  return s;
}

// One case: spoil edits a fresh Base() in place, and the writer must then fail with an error
// containing message.
struct Refusal {
  const char* name;
  std::function<void(Dictionary&)> spoil;
  const char* message;  // a part of the error
};

class Refused : public ::testing::TestWithParam<Refusal> {};

// Runs the same spoiled dictionary through both entry points: encoding in memory must name the
// problem, and writing to disk must fail before a single file appears in the empty folder.
TEST_P(Refused, ReportsAndWritesNothing) {
  Dictionary d = Base();
  GetParam().spoil(d);
  DataFileSet files;
  std::string error;
  EXPECT_FALSE(writer::EncodeDictionary(d, &files, &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;

  TempDir dir;
  error.clear();
  EXPECT_FALSE(writer::WriteDictionary(d, dir.path(), &error));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The size cases stand one step past what AcceptsEveryLimitExactly allows: 100 key bytes against
// 99, 50 Chinese characters against 49, and 65536 text bytes or links against 65535. The NUL case
// passes the length 3, because a string built from the bare literal would end at the NUL and hold
// just "a". Each name becomes part of a test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Writer, Refused,
    ::testing::Values(
        Refusal{"EmptyHeadword", [](Dictionary& d) { d.words.push_back({"", "x", {}}); },
                "headword '' is empty"},
        Refusal{"HeadwordOf100Bytes",
                [](Dictionary& d) { d.words.push_back({std::string(100, 'a'), "x", {}}); },
                "is 100 bytes long"},
        Refusal{"HeadwordWithNul",
                [](Dictionary& d) { d.words.push_back({std::string("a\0b", 3), "x", {}}); },
                "holds a NUL byte"},
        Refusal{"PhraseOf100Bytes",
                [](Dictionary& d) { d.phrases.push_back({std::string(100, 'p'), "x"}); },
                "phrase 'ppp"},
        Refusal{"ChineseOddLength",
                [](Dictionary& d) { d.chinese.push_back({"\xC4\xC3\xC4", "x"}); },
                "two-byte GB2312 characters"},
        Refusal{"ChineseAsciiCharacter",
                [](Dictionary& d) { d.chinese.push_back({"ab", "x"}); },
                "two-byte GB2312 characters"},
        Refusal{"ChineseLeadBelowA0",
                [](Dictionary& d) { d.chinese.push_back({"\x9F\xA1", "x"}); },
                "two-byte GB2312 characters"},
        Refusal{"Chinese50Characters",
                [](Dictionary& d) { d.chinese.push_back({Repeat("\xB0\xA1", 50), "x"}); },
                "is 50 characters long"},
        Refusal{"EmptyChineseWord", [](Dictionary& d) { d.chinese.push_back({"", "x"}); },
                "Chinese word '' is empty"},
        Refusal{"WordText65536",
                [](Dictionary& d) { d.words[1].text = std::string(65536, 't'); },
                "headword 'go': entry text is 65536 bytes"},
        Refusal{"Gloss65536",
                [](Dictionary& d) { d.phrases[1].gloss = std::string(65536, 't'); },
                "phrase 'go on': gloss is 65536 bytes"},
        Refusal{"ChineseText65536",
                [](Dictionary& d) { d.chinese[0].text = std::string(65536, 't'); },
                "entry text is 65536 bytes"},
        Refusal{"Links65536",
                [](Dictionary& d) { d.words[1].links.assign(65536, {"go on", 0}); },
                "has 65536 phrase links"},
        Refusal{"DuplicateHeadword", [](Dictionary& d) { d.words.push_back({"go", "y", {}}); },
                "duplicate headword 'go'"},
        Refusal{"DuplicatePhrase", [](Dictionary& d) { d.phrases.push_back({"go on", "y"}); },
                "duplicate phrase 'go on'"},
        Refusal{"DuplicateChinese",
                [](Dictionary& d) { d.chinese.push_back({"\xC4\xC3", "y"}); },
                "duplicate Chinese word '\\xC4\\xC3'"},
        Refusal{"LinkToMissingPhrase",
                [](Dictionary& d) { d.words[1].links.push_back({"go off", 0}); },
                "headword 'go' links to 'go off', which is not in the phrase table"}),
    [](const auto& info) { return std::string(info.param.name); });

// The list becomes take, go, an empty headword and a second go, with a link from take to a phrase
// that does not exist. Erasing index 2 removes the empty headword, and the next call must then
// report the duplicate and the dangling link together in one error.
TEST(Writer, ReportsEveryProblemAtOnce) {
  Dictionary d = Base();
  d.words.push_back({"", "x", {}});
  d.words.push_back({"go", "again", {}});
  d.words[0].links.push_back({"nowhere", 0});
  std::string error;
  DataFileSet files;
  EXPECT_FALSE(writer::EncodeDictionary(d, &files, &error));
  EXPECT_NE(error.find("is empty"), std::string::npos) << error;
  // The key problems are reported first; duplicates and links once keys fit.
  d.words.erase(d.words.begin() + 2);
  error.clear();
  EXPECT_FALSE(writer::EncodeDictionary(d, &files, &error));
  EXPECT_NE(error.find("duplicate headword 'go'"), std::string::npos) << error;
  EXPECT_NE(error.find("'nowhere'"), std::string::npos) << error;
}

// Takes each limit at its largest accepted value: 99-byte keys, 49 Chinese characters (98 bytes),
// and 65535 bytes of text or links. All of go's links name the same phrase, so repeated links
// within an entry are accepted too.
TEST(Writer, AcceptsEveryLimitExactly) {
  Dictionary d = Base();
  d.words.push_back({std::string(99, 'w'), std::string(65535, 't'), {}});
  d.words[1].links.assign(65535, {"go on", 0});
  d.phrases.push_back({std::string(99, 'p'), std::string(65535, 'g')});
  d.chinese.push_back({Repeat("\xF7\xFE", 49), std::string(65535, 'c')});
  DataFileSet files;
  std::string error;
  ASSERT_TRUE(writer::EncodeDictionary(d, &files, &error)) << error;
  // go's 65,535 links follow its directory record: 6 + 8 * 65535 bytes.
  EXPECT_EQ(files[kWordDirectoryFile].size(), 3 * 6 + 8 * 65535 + 8u);
}

// Checks the two sizes on either side of the limit, 2147483647 and 2147483648, as plain numbers,
// so no file of two gigabytes has to be built.
TEST(Writer, FileSizesStayBelowTwoToThe31) {
  std::string why;
  EXPECT_TRUE(writer::CheckFileSize("VOKADIC9.DAT", 0x7FFFFFFF, &why));
  EXPECT_FALSE(writer::CheckFileSize("VOKADIC9.DAT", 0x80000000, &why));
  EXPECT_NE(why.find("VOKADIC9.DAT"), std::string::npos) << why;
}

// Encodes a dictionary that is expected to be valid and returns the bytes of its files, so that
// two results can be compared as whole values.
std::array<std::string, kDataFileCount> Encode(const Dictionary& d) {
  DataFileSet files;
  std::string error;
  EXPECT_TRUE(writer::EncodeDictionary(d, &files, &error)) << error;
  return files.files;
}

TEST(Writer, OutputDependsOnTheEntriesNotTheirOrder) {
  Dictionary d;
  // The words are deliberately out of order and include a pair differing only in case, a word that
  // is a prefix of another, and one with a byte above 0x7F, where a sort could leave ties or
  // depend on the signedness of char.
  for (const char* w : {"zoo", "apple", "Apple", "ant", "b", "bee", "caf\xE9", "cab"}) {
    d.words.push_back({w, std::string("text of ") + w, {}});
  }
  d.words[1].links = {{"an apple", 3}, {"apple pie", 0}};
  d.phrases = {{"apple pie", "1"}, {"an apple", "2"}, {"zoo keeper", "3"}};
  d.chinese = {{"\xC6\xF0", "a"}, {"\xB0\xA1\xB0\xA1", "b"}, {"\xC4\xC3", "c"}};
  const auto first = Encode(d);
  EXPECT_EQ(Encode(d), first);

  // Only the three top-level lists are reversed. The links inside apple keep their order, so this
  // test says nothing about reordering them.
  Dictionary reversed = d;
  std::reverse(reversed.words.begin(), reversed.words.end());
  std::reverse(reversed.phrases.begin(), reversed.phrases.end());
  std::reverse(reversed.chinese.begin(), reversed.chinese.end());
  const auto second = Encode(reversed);
  // Comparing file by file lets a failure name the file that differs.
  for (size_t i = 0; i < kDataFileCount; ++i) {
    EXPECT_EQ(second[i], first[i]) << kDataFileNames[i];
  }

  // And on disk, twice.
  TempDir a, b;
  WriteFixture(d, a.path());
  WriteFixture(reversed, b.path());
  for (size_t i = 0; i < kDataFileCount; ++i) {
    const std::string name = kDataFileNames[i];
    EXPECT_EQ(ReadFileBytes(a.File(name)), ReadFileBytes(b.File(name))) << name;
    EXPECT_EQ(ReadFileBytes(a.File(name)), first[i]) << name;
  }
}

}  // namespace
}  // namespace vokadic::test

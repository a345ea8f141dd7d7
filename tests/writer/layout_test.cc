// The bytes of one small dictionary, worked out by hand from the file
// layout and written here as literals, so a writer and a reader that agree
// on a wrong layout still fail.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "store/format.h"
#include "writer/dictionary_writer.h"
#include "writer/hex.h"

namespace vokadic::test {
namespace {

using writer::DataFileSet;
using writer::Dictionary;

// Given out of order on purpose: the writer sorts the tables.
Dictionary SmallDictionary() {
  Dictionary d;
  d.words = {{"up", "adv.", {{"go up", 3}, {"take up", 5}}},
             {"take", "v. \xC4\xC3", {{"take off", 0}, {"take up", 0}}},
             {"a", "", {}},
             {"go", "v. go", {{"go up", 0}}}};
  d.phrases = {{"take off", "\xCD\xD1\xCF\xC2; \xC6\xF0\xB7\xC9"},  // 10 bytes
               {"go up", "\xC9\xCF\xC9\xFD"},
               {"take up", "\xD5\xBC\xD3\xC3"}};
  d.chinese = {{"\xC6\xF0\xB7\xC9", "take off; fly"},  // 13 bytes: the key wraps
               {"\xC8\xA5", "go"},
               {"\xC4\xC3", "take"}};
  return d;
}

DataFileSet Encoded() {
  DataFileSet files;
  std::string error;
  EXPECT_TRUE(writer::EncodeDictionary(SmallDictionary(), &files, &error)) << error;
  return files;
}

// GroupTable value g, read little-endian here rather than with the
// project's decoder.
int32_t GroupAt(const std::string& file, int g) {
  const auto* p = reinterpret_cast<const uint8_t*>(file.data()) + 4 * g;
  return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24);
}

// G[0..] as listed, then `rest` up to G[99].
void ExpectGroups(const std::string& file, std::initializer_list<int32_t> listed,
                  int32_t rest) {
  ASSERT_GE(file.size(), 400u);
  int g = 0;
  for (const int32_t value : listed) EXPECT_EQ(GroupAt(file, g++), value) << "G[" << g - 1 << "]";
  for (; g < 100; ++g) EXPECT_EQ(GroupAt(file, g), rest) << "G[" << g << "]";
}

// XOR with the key, the key index starting at 0 at byte `from`.
std::string Unscramble(std::string bytes, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) bytes[i] ^= static_cast<char>(kScrambleKey[(i - from) % 10]);
  return bytes.substr(from, to - from);
}

TEST(Layout, WordTableGroupsAndScrambledBody) {
  const std::string file = Encoded()[kWordTableFile];
  ASSERT_EQ(file.size(), 400u + 9);
  // Groups: "a" | "go" "up" | (none of 3) | "take".
  EXPECT_EQ(Hex(file.substr(0, 20)), "00 00 00 00 01 00 00 00 05 00 00 00 05 00 00 00 09 00 00 00");
  ExpectGroups(file, {0, 1, 5, 5}, 9);
  // One buffer from body byte 0: the key runs on across entries.
  EXPECT_EQ(Unscramble(file, 400, 409), "agouptake");
}

TEST(Layout, PhraseTableIsPlain) {
  const std::string file = Encoded()[kPhraseTableFile];
  ASSERT_EQ(file.size(), 400u + 20);
  ExpectGroups(file, {0, 0, 0, 0, 0, 5, 5, 12}, 20);
  EXPECT_EQ(file.substr(400), "go uptake uptake off");
}

TEST(Layout, ChineseTableGroupsByCharacters) {
  const std::string file = Encoded()[kChineseTableFile];
  ASSERT_EQ(file.size(), 400u + 8);
  // Group 1: C4C3 < C8A5 (unsigned); group 2: C6F0B7C9. G[50..99] never
  // read, kept at the body's end.
  ExpectGroups(file, {0, 4}, 8);
  EXPECT_EQ(Hex(Unscramble(file, 400, 408)), "C4 C3 C8 A5 C6 F0 B7 C9");
}

TEST(Layout, WordPointersAndDirectoryWithLinksAfterEachRecord) {
  const DataFileSet files = Encoded();
  // Ordinals: a 0, go 1, up 2, take 3. count, then directory offset.
  EXPECT_EQ(Hex(files[kWordPointerFile]),
            "00 00 00 00 00 00 "
            "01 00 06 00 00 00 "
            "02 00 14 00 00 00 "
            "02 00 2A 00 00 00");
  EXPECT_EQ(Hex(files[kWordDirectoryFile]),
            // @0 a: empty text at 0
            "00 00 00 00 00 00 "
            // @6 go: 5 bytes at 0; go up (h 0, 5 bytes, 'g' 'p', phrase offset 0)
            "05 00 00 00 00 00 00 05 67 70 00 00 00 00 "
            // @20 up: 4 bytes at 5; go up at h 3; take up (offset 5) at h 5
            "04 00 05 00 00 00 03 05 67 70 00 00 00 00 05 07 74 70 05 00 00 00 "
            // @42 take: 5 bytes at 9; take off (offset 12), take up, in the order given
            "05 00 09 00 00 00 00 08 74 66 0C 00 00 00 00 07 74 70 05 00 00 00");
}

TEST(Layout, EachTextScrambledByItself) {
  const DataFileSet files = Encoded();
  const std::string& words = files[kWordTextFile];
  ASSERT_EQ(words.size(), 14u);
  EXPECT_EQ(Unscramble(words, 0, 5), "v. go");
  EXPECT_EQ(Unscramble(words, 5, 9), "adv.");
  EXPECT_EQ(Unscramble(words, 9, 14), "v. \xC4\xC3");

  const std::string& glosses = files[kPhraseTextFile];
  ASSERT_EQ(glosses.size(), 18u);
  EXPECT_EQ(Unscramble(glosses, 0, 4), "\xC9\xCF\xC9\xFD");
  EXPECT_EQ(Unscramble(glosses, 4, 8), "\xD5\xBC\xD3\xC3");
  EXPECT_EQ(Unscramble(glosses, 8, 18), "\xCD\xD1\xCF\xC2; \xC6\xF0\xB7\xC9");

  const std::string& chinese = files[kChineseTextFile];
  ASSERT_EQ(chinese.size(), 19u);
  EXPECT_EQ(Unscramble(chinese, 0, 4), "take");
  EXPECT_EQ(Unscramble(chinese, 4, 6), "go");
  EXPECT_EQ(Unscramble(chinese, 6, 19), "take off; fly");
}

TEST(Layout, PhraseAndChineseRecordsInOrdinalOrder) {
  const DataFileSet files = Encoded();
  // The count of these pointers is never read; the writer stores 0.
  EXPECT_EQ(Hex(files[kPhrasePointerFile]), "00 00 00 00 00 00 00 00 06 00 00 00 00 00 0C 00 00 00");
  EXPECT_EQ(Hex(files[kPhraseDirectoryFile]), "04 00 00 00 00 00 04 00 04 00 00 00 0A 00 08 00 00 00");
  EXPECT_EQ(Hex(files[kChinesePointerFile]), "00 00 00 00 00 00 00 00 06 00 00 00 00 00 0C 00 00 00");
  EXPECT_EQ(Hex(files[kChineseDirectoryFile]), "04 00 00 00 00 00 02 00 04 00 00 00 0D 00 06 00 00 00");
}

// The raw bytes for the key this project ships with, as a check on the
// XOR itself (the tests above would pass with a key of all zeros).
TEST(Layout, RawBytesWithTheShippedKey) {
  const std::string shipped = Bytes("4B 1D 93 6E 25 C8 71 0F B4 5A");
  if (std::string(reinterpret_cast<const char*>(kScrambleKey), 10) != shipped) {
    GTEST_SKIP() << "built with another scramble key";
  }
  const DataFileSet files = Encoded();
  EXPECT_EQ(Hex(files[kWordTableFile].substr(400)), "2A 7A FC 1B 55 BC 10 64 D1");
  EXPECT_EQ(Hex(files[kWordTextFile]), "3D 33 B3 09 4A 2A 79 E5 40 3D 33 B3 AA E6");
  EXPECT_EQ(Hex(files[kChineseTableFile].substr(400)), "8F DE 5B CB E3 38 C6 C6");
  EXPECT_EQ(Hex(files[kChineseTextFile].substr(6)), "3F 7C F8 0B 05 A7 17 69 8F 7A 2D 71 EA");
}

}  // namespace
}  // namespace vokadic::test

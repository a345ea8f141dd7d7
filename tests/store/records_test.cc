// Record reads over hand-made files: the zero-before-read rule, missing
// and short files, and the gloss cut.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "resident_table.h"
#include "store/records.h"
#include "support/fixture.h"

namespace vokadic {
namespace {

// Tests build their input byte by byte: Le16 and Le32 encode numbers, Scrambled applies the same
// Descramble that undoes it, and Write puts the bytes into a temporary folder. RecordsTest points
// gEngine.dataDirectory at that folder, so readers that take just an ordinal or an offset open the
// test's own files. A file must therefore be written before the read that needs it.
// PhraseRecordsTest adds phrase files that refer to one another, and group numbers in memory that
// must agree with the table on disk.
std::string Scrambled(std::string text) {
  Descramble(reinterpret_cast<uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
  return text;
}

// Low byte first, so 300 becomes 2C 01. The braces build the string from a list of characters,
// which keeps zero bytes that a C string would end at.
std::string Le16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string Le32(uint32_t v) {
  return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string directory = dir_.path() + "/";
    std::memcpy(gEngine.dataDirectory, directory.c_str(), directory.size() + 1);
    gEngine.heldFiles = platform::CreateHeldFiles();
  }
  void Write(const char* name, const std::string& bytes) {
    test::WriteFileBytes(dir_.File(name), bytes);
  }

  // Declared before dir_, so the state is reset before the folder is made and the folder is gone
  // before the final reset.
  test::CleanEngine clean_;
  test::TempDir dir_;
};

TEST_F(RecordsTest, DescrambleTwiceRestoresAndRestartsPerCall) {
  std::string text = "0123456789abcdef";
  std::string once = text;
  Descramble(reinterpret_cast<uint8_t*>(once.data()), 16);
  EXPECT_NE(once, text);
  EXPECT_EQ(static_cast<uint8_t>(once[0]), static_cast<uint8_t>('0' ^ kScrambleKey[0]));
  // Byte 10 meets key byte 0 again: the key repeats after ten bytes.
  EXPECT_EQ(static_cast<uint8_t>(once[10]), static_cast<uint8_t>('a' ^ kScrambleKey[0]));
  // Restores the text because XOR undoes itself, and because this call starts again at key byte 0.
  // Carrying on after 16 bytes would start at key byte 6.
  Descramble(reinterpret_cast<uint8_t*>(once.data()), 16);
  EXPECT_EQ(once, text);
  // A length of zero or below must leave the buffer as it is.
  Descramble(reinterpret_cast<uint8_t*>(once.data()), 0);
  Descramble(reinterpret_cast<uint8_t*>(once.data()), -5);
  EXPECT_EQ(once, text);
}

// Long buffers go through whole key-stream blocks, then a byte-wise tail;
// every length must give the byte-by-byte result.
TEST_F(RecordsTest, DescrambleMatchesKeyByteModTenAtEveryLength) {
  for (const int32_t length : {1, 9, 10, 11, 79, 80, 81, 159, 160, 161, 1003}) {
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    std::vector<uint8_t> expected = bytes;
    for (int32_t i = 0; i < length; ++i) expected[i] ^= kScrambleKey[i % kScrambleKeyLength];
    // Words are read and written at any alignment of either buffer.
    for (const size_t shift : {size_t{0}, size_t{1}, size_t{3}}) {
      std::vector<uint8_t> from(bytes.size() + shift);
      std::copy(bytes.begin(), bytes.end(), from.begin() + static_cast<ptrdiff_t>(shift));
      std::vector<uint8_t> to(bytes.size() + 2 * shift);
      DescrambleCopy(to.data() + 2 * shift, from.data() + shift, length);
      EXPECT_EQ(std::vector<uint8_t>(to.begin() + static_cast<ptrdiff_t>(2 * shift), to.end()), expected)
          << "copied, length " << length << ", shift " << shift;
    }
    Descramble(bytes.data(), length);
    EXPECT_EQ(bytes, expected) << "length " << length;
  }
}

TEST_F(RecordsTest, PointerAndDirectoryFieldsAtTheirOffsets) {
  Write(kWordPointerFile, Le16(7) + Le32(100) + Le16(2) + Le32(6));
  Write(kWordDirectoryFile, Le16(0) + Le32(0) + Le16(5) + Le32(40) +
                                std::string(8, '\0'));
  const PointerRecord second = ReadWordPointer(gEngine, 1);
  EXPECT_EQ(second.count, 2);
  EXPECT_EQ(second.directoryOffset, 6u);
  EXPECT_EQ(ReadWordPointer(gEngine, 0).count, 7);
  const DirectoryRecord directory = ReadWordDirectory(gEngine, 6);
  EXPECT_EQ(directory.textLength, 5);
  EXPECT_EQ(directory.textOffset, 40u);
}

TEST_F(RecordsTest, FieldsThatCannotBeReadAreZero) {
  // No word pointer file: every word has no links and directory offset 0.
  const PointerRecord missing = ReadWordPointer(gEngine, 3);
  EXPECT_EQ(missing.count, 0);
  EXPECT_EQ(missing.directoryOffset, 0u);
  // A pointer record cut after its count: the offset reads as 0.
  Write(kPhrasePointerFile, Le16(9) + Le32(77) + Le16(9));
  EXPECT_EQ(ReadPhrasePointer(gEngine, 0), 77u);
  EXPECT_EQ(ReadPhrasePointer(gEngine, 1), 0u);
  EXPECT_EQ(ReadPhrasePointer(gEngine, -1), 0u);
}

TEST_F(RecordsTest, TextIsDescrambledByItself) {
  Write(kWordTextFile, "xx" + Scrambled("hello") + Scrambled("world"));
  char out[6] = {};
  ReadWordText(gEngine, 7, 5, out);
  EXPECT_STREQ(out, "world");  // key restarts at the text's first byte
}

TEST_F(RecordsTest, TextBeyondTheFileEndArrivesAsNul) {
  Write(kChineseTextFile, Scrambled("abc"));
  char out[9];
  std::memset(out, '#', sizeof out);
  ReadChineseText(gEngine, 0, 8, out);
  EXPECT_EQ(std::string(out, 8), std::string("abc") + std::string(5, '\0'));
  std::memset(out, '#', sizeof out);
  ReadPhraseText(gEngine, 0, 8, out);  // no phrase text file at all
  EXPECT_EQ(std::string(out, 8), std::string(8, '\0'));
}

TEST_F(RecordsTest, LinksFollowTheDirectoryRecordAndCutLinksDoNotCount) {
  const std::string link1 = std::string("\x00\x08tf", 4) + Le32(12);
  const std::string link2 = std::string("\x05\x0Alr", 4) + Le32(40);
  Write(kWordDirectoryFile, Le16(3) + Le32(0) + link1 + link2.substr(0, 5));
  PhraseLink links[2];
  // Whatever the array held before: the cut link comes back all zeros.
  std::memset(links, 0xAB, sizeof links);
  EXPECT_EQ(ReadPhraseLinks(gEngine, 0, 2, links), 1);
  EXPECT_EQ(std::memcmp(&links[0], link1.data(), kPhraseLinkBytes), 0);
  EXPECT_EQ(links[0].phraseLength, 8);
  EXPECT_EQ(links[0].firstByte, 't');
  EXPECT_EQ(PhraseLinkOffset(links[0]), 12u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&links[1]), kPhraseLinkBytes),
            std::string(kPhraseLinkBytes, '\0'));
  // Links past the end of the file, and a directory with none, are zeros too.
  std::memset(links, 0xAB, sizeof links);
  EXPECT_EQ(ReadPhraseLinks(gEngine, 1000, 2, links), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(links), sizeof links),
            std::string(sizeof links, '\0'));
}

class PhraseRecordsTest : public RecordsTest {
 protected:
  void SetUp() override {
    // This override replaces the base SetUp, so without the call dataDirectory would not point at
    // the test's folder.
    RecordsTest::SetUp();
    // Phrases "go on" (length 5) and "look after" (length 10).
    for (int32_t i = 0; i < kGroupCount; ++i)
      gEngine.phraseGroups[i] = i < 5 ? 0 : (i < 10 ? 5 : 15);
    // The file repeats the group numbers set in memory, four bytes a group, and the phrase body
    // follows: "go on" at 0..4, "look after" at 5..14.
    std::string table(kGroupTableBytes, '\0');
    for (int32_t i = 0; i < kGroupCount; ++i)
      EncodeU32(reinterpret_cast<uint8_t*>(&table[4 * i]),
                static_cast<uint32_t>(gEngine.phraseGroups[i]));
    Write(kPhraseTableFile, table + "go on" + "look after");
    // The pointers cross over: phrase 0 leads to directory offset 6 and phrase 1 to offset 0, so a
    // mixed-up ordinal gives the wrong gloss.
    Write(kPhrasePointerFile, Le16(0) + Le32(6) + Le16(0) + Le32(0));
    gloss_ = std::string(300, 'g');
    // A running alphabet, unlike one repeated letter, shows when the gloss is read from the wrong
    // place.
    for (size_t i = 0; i < gloss_.size(); ++i) gloss_[i] = char('a' + i % 26);
    Write(kPhraseDirectoryFile, Le16(300) + Le32(0) + Le16(2) + Le32(300));
    // Two separate calls, because the key restarts at the first byte of a gloss; the second starts
    // at text offset 300, as its directory record says.
    Write(kPhraseTextFile, Scrambled(gloss_) + Scrambled("on"));
  }
  std::string gloss_;
};

TEST_F(PhraseRecordsTest, GlossIsCutTo196BytesDescrambledAsAWhole) {
  char phrase[kPhraseBufferBytes];
  char gloss[kGlossBufferBytes];
  ReadPhraseGloss(gEngine, 5, phrase, gloss);  // "look after", ordinal 1 -> dir 0
  EXPECT_STREQ(phrase, "look after");
  EXPECT_EQ(std::string(gloss), gloss_.substr(0, kMaxGlossRead));
  ReadPhraseGloss(gEngine, 0, phrase, gloss);  // "go on", ordinal 0 -> dir 6
  EXPECT_STREQ(phrase, "go on");
  EXPECT_STREQ(gloss, "on");
}

TEST_F(PhraseRecordsTest, OffsetInNoGroupOpensNoFile) {
  char phrase[kPhraseBufferBytes];
  char gloss[kGlossBufferBytes];
  std::memset(phrase, 'x', sizeof phrase);
  std::memset(gloss, 'x', sizeof gloss);
  const uint64_t before = platform::Counters().filesOpened;
  ReadPhraseGloss(gEngine, 15, phrase, gloss);
  ReadPhraseAt(gEngine, -4, phrase);
  EXPECT_EQ(platform::Counters().filesOpened, before);
  EXPECT_EQ(phrase[0], '\0');
  EXPECT_EQ(gloss[0], '\0');
}

TEST_F(PhraseRecordsTest, PhraseAtReadsTheWholeEntry) {
  char phrase[kPhraseBufferBytes];
  ReadPhraseAt(gEngine, 5, phrase);
  EXPECT_STREQ(phrase, "look after");
  ReadPhraseAt(gEngine, 7, phrase);  // inside the entry: that entry's length from p
  EXPECT_EQ(std::string(phrase), std::string("ok after"));
}

}  // namespace
}  // namespace vokadic

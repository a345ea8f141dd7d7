// The source format: what it turns into, and the errors it gives, each
// naming the file and line.
#include <gtest/gtest.h>

#include <string>

#include "encoding/gb2312_encoder.h"
#include "writer/source_parser.h"

namespace vokadic::test {
namespace {

using writer::SourceDictionary;

// Sources are converted with the C library's iconv; a build without one
// (the Windows cross-build) cannot read them, and says so.
class SourceParser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!encoding::Gb2312Encoder().available()) GTEST_SKIP() << "no UTF-8 to GB2312 converter";
  }
};

// For sources that must parse. A failure is recorded but the result is still returned, so the
// tests assert a list's size before they index into it.
SourceDictionary Parse(const std::string& text, const std::string& file = "a.src") {
  SourceDictionary source;
  std::string error;
  EXPECT_TRUE(writer::ParseSource(text, file, &source, &error)) << error;
  return source;
}

// For sources that must fail. Each call starts from an empty dictionary, so no key of an earlier
// case can cause a duplicate.
std::string ErrorOf(const std::string& text, const std::string& file = "a.src") {
  SourceDictionary source;
  std::string error;
  EXPECT_FALSE(writer::ParseSource(text, file, &source, &error)) << text;
  return error;
}

TEST_F(SourceParser, SectionsCommentsEscapesAndGb2312) {
  // One source mixes a byte order mark, CRLF and LF endings, an indented comment, a section opened
  // twice and a last line with no newline. The second [words] adds to the first, so "go" becomes
  // the third word.
  const SourceDictionary source = Parse(
      "\xEF\xBB\xBF# a comment, then a blank line\r\n"
      "\n"
      "[words]\r\n"
      "take\tv. 拿, 取\\nn. 一次拍摄\r\n"
      "  # indented comment\n"
      "path\ta\\\\b\\tc\n"
      "[phrases]\n"
      "take off\t脱下; 起飞\n"
      "[chinese]\n"
      "起飞\tv. take off\n"
      "[words]\n"
      "go\t去");
  const writer::Dictionary& d = source.dictionary;
  ASSERT_EQ(d.words.size(), 3u);
  EXPECT_EQ(d.words[0].headword, "take");
  // A backslash and an n in the source become CR LF in the text, while the line's own ending is
  // dropped.
  EXPECT_EQ(d.words[0].text,
            "v. \xC4\xC3, \xC8\xA1\r\nn. \xD2\xBB\xB4\xCE\xC5\xC4\xC9\xE3");
  // The literal above puts two backslashes in the source, which stand for one. A tab inside the
  // text has to be escaped, because a second real tab on the line is an error.
  EXPECT_EQ(d.words[1].text, "a\\b\tc");
  EXPECT_EQ(d.words[2].headword, "go");
  EXPECT_EQ(d.words[2].text, "\xC8\xA5");
  ASSERT_EQ(d.phrases.size(), 1u);
  EXPECT_EQ(d.phrases[0].phrase, "take off");
  EXPECT_EQ(d.phrases[0].gloss, "\xCD\xD1\xCF\xC2; \xC6\xF0\xB7\xC9");
  ASSERT_EQ(d.chinese.size(), 1u);
  EXPECT_EQ(d.chinese[0].word, "\xC6\xF0\xB7\xC9");
  EXPECT_EQ(d.chinese[0].text, "v. take off");
  EXPECT_TRUE(source.warnings.empty());
}

TEST_F(SourceParser, BadLinesNameFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // One byte more than the longest headword that the round-trip tests write and find.
  const std::string longWord(100, 'a');
  const std::string fiftyChars = [] {
    std::string s;
    // The character takes 3 bytes in UTF-8 and 2 in GB2312, so the word is 150 bytes of source and
    // 100 bytes of key; the message counts characters.
    for (int i = 0; i < 50; ++i) s += "啊";
    return s;
  }();
  const std::string longText(70000, 'x');
  const Case cases[] = {
      {"take\tv.", "a.src:1: entry before the first section header"},
      {"[word]", "a.src:1: unknown section '[word]'"},
      {"[words]\ntake v.", "a.src:2: no tab between the key and the entry text"},
      {"[words]\ntake\tv.\tn.", "a.src:2: a second tab; write \\t"},
      {"[words]\ntake\tv. \\x", "a.src:2: entry text: unknown escape: a backslash before U+0078 'x'"},
      {"[words]\ntake\tv. \\", "a.src:2: entry text: a backslash ends the line"},
      {"[words]\ntake\t", "a.src:2: entry text is empty"},
      {"[words]\n\ntake\t\xFF", "a.src:3: is not valid UTF-8 (byte 0xFF"},
      {"[words]\ntake\tprice €5", "a.src:2: entry text: character U+20AC '€' has no GB2312 form"},
      {"[words]\ntake\tv. 😀", "character U+1F600 '😀' has no GB2312 form"},
      {"[words]\ntake off\tv.", "a.src:2: headword 'take off' holds a space"},
      {"[words]\n take\tv.", "a.src:2: headword ' take' has a space or tab at its start or end"},
      {"[words]\ncafé\tn.", "a.src:2: headword 'café' holds the non-ASCII character U+00E9 'é'"},
      {"[words]\ntake\tv.\x01", "a.src:2: line holds the control character U+0001"},
      {"[phrases]\ntake  off\tv.", "a.src:2: phrase 'take  off' holds two spaces in a row"},
      {"[chinese]\n中a\tx", "a.src:2: Chinese word '中a' is not made of two-byte GB2312"},
      {"[chinese]\n€\tx", "a.src:2: Chinese word '€': character U+20AC '€' has no GB2312 form"},
      {"[words]\ntake\tv.\n\ntake\tn.", "a.src:4: duplicate headword 'take' (first at a.src:2)"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.text);
    EXPECT_NE(error.find(c.error), std::string::npos) << "source: " << c.text << "\nerror: " << error;
  }
  // These sources are built at run time. Case holds bare pointers, so a temporary string put in
  // the table would be destroyed before the loop reads it.
  EXPECT_NE(ErrorOf("[words]\n" + longWord + "\tx").find("a.src:2: headword 'aaa"),
            std::string::npos);
  EXPECT_NE(ErrorOf("[words]\n" + longWord + "\tx").find("is 100 bytes long"),
            std::string::npos);
  EXPECT_NE(ErrorOf("[chinese]\n" + fiftyChars + "\tx").find("is 50 characters long"),
            std::string::npos);
  EXPECT_NE(ErrorOf("[words]\nbig\t" + longText).find("a.src:2: entry text is 70000 bytes"),
            std::string::npos);
}

// The limit on texts is in GB2312 bytes, not in UTF-8 source bytes.
TEST_F(SourceParser, TextLimitCountsGb2312Bytes) {
  std::string text;
  for (int i = 0; i < 32767; ++i) text += "中";  // 98,301 UTF-8 bytes, 65,534 GB2312
  // The added "a" brings 65,534 bytes to 65,535, the most a two-byte length can hold, and "ab"
  // goes one over. A limit on UTF-8 bytes would turn down both.
  const SourceDictionary source = Parse("[words]\nbig\t" + text + "a");
  ASSERT_EQ(source.dictionary.words.size(), 1u);
  EXPECT_EQ(source.dictionary.words[0].text.size(), 65535u);
  EXPECT_NE(ErrorOf("[words]\nbig\t" + text + "ab").find("65536 bytes"), std::string::npos);
}

TEST_F(SourceParser, EveryBadLineIsReportedAndGoodLinesKept) {
  SourceDictionary source;
  std::string error;
  EXPECT_FALSE(writer::ParseSource("[words]\nbad\n[x]\ngood\tv.\nworse\n", "f", &source, &error));
  EXPECT_NE(error.find("f:2:"), std::string::npos) << error;
  EXPECT_NE(error.find("f:3:"), std::string::npos) << error;
  EXPECT_NE(error.find("f:5:"), std::string::npos) << error;
  ASSERT_EQ(source.dictionary.words.size(), 1u);
  EXPECT_EQ(source.dictionary.words[0].headword, "good");
}

TEST_F(SourceParser, SourcesMergeAndDuplicatesAcrossFilesNameBoth) {
  SourceDictionary source;
  std::string error;
  ASSERT_TRUE(writer::ParseSource("[words]\ntake\tv.\n[chinese]\n拿\tv.\n", "one.src", &source,
                                  &error));
  ASSERT_TRUE(writer::ParseSource("[words]\ngo\tv.\n", "two.src", &source, &error));
  EXPECT_EQ(source.dictionary.words.size(), 2u);
  EXPECT_FALSE(writer::ParseSource("[phrases]\ngo on\tx\n[chinese]\n\n拿\tn.\n", "three.src",
                                   &source, &error));
  EXPECT_NE(error.find("three.src:5: duplicate Chinese word '拿' (first at one.src:4)"),
            std::string::npos)
      << error;
  // The good lines of the failing source were kept.
  EXPECT_EQ(source.dictionary.phrases.size(), 1u);
}

TEST_F(SourceParser, LongGlossGivesAWarning) {
  // A gloss of 196 bytes is the longest that gives no warning. Parse also expects success, so a
  // warning alone does not fail a source.
  const SourceDictionary source = Parse("[phrases]\ngo on\t" + std::string(197, 'g') + "\n");
  ASSERT_EQ(source.warnings.size(), 1u);
  EXPECT_NE(source.warnings[0].find("a.src:2: the gloss of 'go on' is 197 bytes"),
            std::string::npos)
      << source.warnings[0];
  EXPECT_TRUE(Parse("[phrases]\ngo on\t" + std::string(196, 'g') + "\n").warnings.empty());
}

}  // namespace
}  // namespace vokadic::test

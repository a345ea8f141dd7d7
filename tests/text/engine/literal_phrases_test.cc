#include "text/engine/literal_phrases.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "encoding/gb2312_encoder.h"

namespace vokadic::text {
namespace {

std::string Gb(const std::string& utf8) {
  encoding::Gb2312Encoder encoder;
  std::string out, why;
  EXPECT_TRUE(encoder.Encode(utf8, &out, &why)) << why;
  return out;
}

// Answers of single words as the engine writes them: label line, then the
// first sense line, a transcription at its head where the entry has one.
WordAnswer Words() {
  static const std::map<std::string, std::string> answers = {
      {"circumstances", Gb("单词: circumstances\r\n[-siz] circumstance 的复数\r\n")},
      {"weeks", Gb("单词: weeks\r\nweek 的复数\r\n")},
      {"directory", Gb("单词: directory\r\n[di'rekteri] n. 目录\r\n")},
      {"arrow", Gb("单词: arrow\r\nn. 箭, 箭头\r\n")},
      {"runs", Gb("单词: runs\r\nrun 的第三人称单数和复数\r\n")},
      {"may", Gb("单词: may\r\naux. 可以, 可能\r\n")},
      {"southern", Gb("单词: southern\r\na. 南方的\r\n")},
      {"levels", Gb("单词: levels\r\nlevel 的第三人称单数和复数\r\n")},
      {"special", Gb("单词: special\r\n[\'speshel] a. 特别的\r\n")},
      {"earliest", Gb("单词: earliest\r\nearly 的最高级\r\n")},
      {"turn", Gb("单词: turn\r\nv. 转动; n. 转弯\r\n")},
      {"two", Gb("单词: two\r\nnum. 二, 两个\r\n")},
      {"are", Gb("单词: are\r\nn. 公亩\r\n")},
  };
  return [](const std::string& word) {
    const auto found = answers.find(word);
    return found == answers.end() ? std::string() : found->second;
  };
}

TEST(LiteralPhrases, PhraseBeforeItsNounIsReadAsTheWord) {
  const struct {
    const char* phrase;
    const char* source;
    bool literal;
  } cases[] = {
      // The phrase's last word begins a noun phrase whose noun follows.
      {"in special", "in special circumstances , such as", true},
      {"in two", "in two weeks .", true},
      {"to the root", "to the root directory rather than", true},
      {"the true", "the true 'arrow' of", true},
      {"In Special", "in special circumstances", true},
      // Meant: punctuation, a verb or an adjective after the phrase.
      {"in special", "in special , circumstances", false},
      {"in special", "in special, circumstances", false},
      {"in turn", "in turn runs the tests", false},
      {"in public", "in public may have", false},
      {"the true", "the true southern belle", false},
      {"in two", "in two", false},
      // A quantifier is meant before its noun; a longer lead is no shape.
      {"a few", "a few weeks", false},
      {"the same", "the same directory", false},
      {"at all", "at all weeks of", true},
      // An -s form that may be a verb is a noun after a modifier only.
      {"at all", "at all levels :", true},
      {"in special", "in special levels", true},
      {"at the earliest", "at the earliest levels", true},
      {"in two", "in two levels", true},
      {"in turn", "in turn levels the ground", false},
      {"at least", "at least circumstances", false},
      {"for the best", "for the best directory", true},
      {"the rest", "the rest are myths", false},
      {"in the middle of", "in the middle of circumstances", false},
      {"out of", "out of circumstances", false},
      {"as if", "as if circumstances", false},
      // The phrase must stand as written at the head of the source.
      {"in special", "inn special circumstances", false},
      // A next word the engine does not know, or that is no word.
      {"in two", "in two 2019 weeks", false},
      {"in two", "in two zzyzx", false},
  };
  for (const auto& c : cases) {
    const std::string answer = Gb(std::string("词组: ") + c.phrase + "\r\n格外, 特别\r\n");
    EXPECT_EQ(ReadsLiterally(answer, c.source, Words()), c.literal) << c.phrase << " | " << c.source;
  }
}

TEST(LiteralPhrases, WordAnswersAreNeverPhrases) {
  const std::string word = Gb("单词: in special\r\nprep. 在...里\r\n");
  EXPECT_FALSE(ReadsLiterally(word, "in special circumstances", Words()));
  EXPECT_FALSE(ReadsLiterally("", "in special circumstances", Words()));
}

}  // namespace
}  // namespace vokadic::text

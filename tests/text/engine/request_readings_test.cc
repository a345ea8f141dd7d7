// Which reading of a text a session answers with, over an engine whose
// word list and reductions are small enough to see each choice: the
// letter case retried after a reduction, text as running text writes it,
// a long sentence cut after its word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "text/output/answer.h"
#include "text/engine/request.h"

namespace vokadic::text {
namespace {

// The engine's word label, in GB2312 (单词).
constexpr char kWordLabel[] = "\xB5\xA5\xB4\xCA: ";

// A dictionary as the engine reads one: a word is matched in the case it
// is typed in, then in lower case (March finds march, monday no Monday),
// then through the reductions its rules make to another headword, right
// (polished, a form of polish) or wrong (god as a form of go).
struct Dictionary {
  std::set<std::string> headwords;
  std::map<std::string, std::string> reductions;
};

const Dictionary& Full() {
  static const Dictionary dictionary{
      {"go", "God", "jape", "Japan", "China", "English", "Monday", "I", "NASA", "march", "March",
       "polish", "Polish", "lite", "word", "us", "USA", "example", "free", "color", "man",
       "manual", "combining", "self", "self-contained", "apple", "Java"},
      {{"god", "go"}, {"japan", "jape"}, {"polished", "polish"}, {"went", "go"}}};
  return dictionary;
}

// A personal dictionary stacked before the full one: it reduces god to
// go as well, but holds no God.
const Dictionary& Personal() {
  static const Dictionary dictionary{{"go"}, {{"god", "go"}}};
  return dictionary;
}

// A supplement stacked after the full one: rare words, and reductions its
// rules make to them, one a misspelling of a common word (goverment as
// gover + -ment), one a plural of its own word.
const Dictionary& Supplement() {
  static const Dictionary dictionary{{"gover", "gamester", "regex"},
                                     {{"goverment", "gover"}, {"gamesters", "gamester"}}};
  return dictionary;
}

std::vector<std::string>& Asked() {
  static std::vector<std::string> asked;
  return asked;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsLetter(char c) { return Lower(c) >= 'a' && Lower(c) <= 'z'; }

std::string Find(const Dictionary& dictionary, const std::string& source) {
  std::string word = source.substr(0, source.find(' '));
  const size_t begin = std::find_if(word.begin(), word.end(), IsLetter) - word.begin();
  const size_t end = word.rend() - std::find_if(word.rbegin(), word.rend(), IsLetter);
  word = begin < end ? word.substr(begin, end - begin) : std::string();
  if (dictionary.headwords.count(word) != 0) return word;
  std::string lower = word;
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  if (dictionary.headwords.count(lower) != 0) return lower;
  const auto reduced = dictionary.reductions.find(lower);
  return reduced != dictionary.reductions.end() ? reduced->second : std::string();
}

template <const Dictionary& (*kDictionary)()>
int32_t Search(char* source, char* destination, int32_t size, int32_t, uint32_t) {
  Asked().emplace_back(source);
  const std::string found = Find(kDictionary(), source);
  const std::string answer = found.empty() ? "" : kWordLabel + found + "\r\nthe entry of " + found + "\r\n";
  if (answer.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(destination, answer.c_str(), answer.size() + 1);
  return found.empty() ? 0 : 1;
}

Reply Look(const std::string& text, Options options = {}) {
  Session session(&Search<Full>, nullptr);
  return session.Answer(Mode::kLookup, options, text);
}

std::string HeadwordOf(const Reply& reply) { return ParseTranslation(reply.answer, false).headword; }

struct Case {
  const char* text;
  const char* headword;    // the answer's; empty for none
  const char* readAs;      // empty when the text answered as it is
  const char* conversion;
};

void Expect(const Case& c, const Reply& reply) {
  EXPECT_TRUE(reply.error.empty()) << c.text << ": " << reply.error;
  EXPECT_EQ(reply.found, *c.headword != '\0') << c.text;
  if (reply.found) {
    EXPECT_EQ(HeadwordOf(reply), c.headword) << c.text;
  }
  EXPECT_EQ(reply.readAs, c.readAs) << c.text;
  EXPECT_EQ(reply.conversion, c.conversion) << c.text;
}

TEST(SessionReadings, LetterCaseRetriedOnlyForAnotherWordOrNone) {
  const Case cases[] = {
      // Reduced to another word while a name is a headword.
      {"god", "God", "God", "capitalised"},
      {"japan", "Japan", "Japan", "capitalised"},
      {"god bless you", "God", "God bless you", "capitalised"},
      // Missed: the name, the abbreviation, the pronoun.
      {"china", "China", "China", "capitalised"},
      {"english", "English", "English", "capitalised"},
      {"monday", "Monday", "Monday", "capitalised"},
      {"i", "I", "I", "capitalised"},
      {"nasa", "NASA", "NASA", "in capitals"},
      // A word answered as itself stays, though a name is spelt the same.
      {"march", "march", "", ""},
      {"polish", "polish", "", ""},
      // A reduction with no name of the word's own spelling stays.
      {"polished", "polish", "", ""},
      {"went", "go", "", ""},
      // The writer's capitals are kept: GOD is not taken for God.
      {"GOD", "go", "", ""},
      // After another reading: the case of what that reading left.
      {"god's", "God", "God", "the possessive 's left out; capitalised"},
  };
  for (const Case& c : cases) Expect(c, Look(c.text));
}

TEST(SessionReadings, TextAsRunningTextWritesIt) {
  const Case cases[] = {
      {"LITE(tm) driver", "lite", "LITE driver", "the \"(tm)\" after it left out"},
      {"word\u2122 here", "word", "word here", "the \u2122 sign left out"},
      {"U.S.A.", "USA", "USA", "the abbreviation without its dots"},
      // US for U.S. finds only "us", another word: no answer.
      {"U.S.", "", "", ""},
      {"example.com", "example", "example", "the part before the dot"},
      {"non-free.pl", "free", "free", "the part before the dot; the last part of the compound, its head"},
      {"color-xyzzy", "color", "color", "the first part of the compound"},
      // A word broken at a line end is read joined before its first half.
      {"com- bining", "combining", "combining", "the word broken at the line end joined"},
      {"man- ual", "manual", "manual", "the word broken at the line end joined"},
      {"self- contained", "self-contained", "self-contained", "the compound broken at the line end joined"},
  };
  for (const Case& c : cases) Expect(c, Look(c.text));
}

TEST(SessionReadings, SignsLeftOutBeforeTheTextIsFolded) {
  // Ｊａｖａ has a GB2312 form, ™ none: the text is asked without the sign,
  // then folded after it finds nothing, and the note says both.
  const Reply reply = Look("\uFF2A\uFF41\uFF56\uFF41\u2122 technology");
  EXPECT_EQ(HeadwordOf(reply), "Java");
  EXPECT_EQ(reply.readAs, "Java technology");
  EXPECT_EQ(reply.conversion, "the \u2122 sign left out; full-width and accented letters folded");
  // A character with no GB2312 form beside the sign is still refused, by
  // its own name.
  EXPECT_NE(Look("Java\u2122 \u2603").error.find("U+2603"), std::string::npos);
}

TEST(SessionReadings, ReadingsOfALowerCaseAbbreviationAreCasedToo) {
  // "usa", the letters without their dots, finds nothing as typed; in
  // capitals it is a word of its own.
  const Reply reply = Look("u.s.a.");
  EXPECT_EQ(HeadwordOf(reply), "USA");
  EXPECT_EQ(reply.readAs, "USA");
  EXPECT_EQ(reply.conversion, "the abbreviation without its dots; in capitals");
}

TEST(SessionReadings, ACasedWordIsLookedForThroughTheStack) {
  // The personal dictionary answers both god and God with go; the full
  // one behind it holds God itself.
  Session session({&Search<Personal>, &Search<Full>}, nullptr);
  const Reply reply = session.Answer(Mode::kLookup, {}, "god");
  EXPECT_EQ(HeadwordOf(reply), "God");
  EXPECT_EQ(reply.dictionary, 1u);
  EXPECT_EQ(reply.conversion, "capitalised");
}

TEST(SessionReadings, ASupplementAnswersOnlyItsWordsAndTheirRegularForms) {
  for (const bool marked : {false, true}) {
    Session session({&Search<Full>, &Search<Supplement>}, nullptr);
    if (marked) session.set_supplements({false, true});
    const struct {
      const char* text;
      const char* headword;   // with the supplement marked as one
    } cases[] = {{"regex", "regex"}, {"gamesters", "gamester"}, {"goverment", ""}, {"apple", "apple"}};
    for (const auto& c : cases) {
      const Reply reply = session.Answer(Mode::kLookup, {}, c.text);
      const std::string expected = !marked && std::string(c.text) == "goverment" ? "gover" : c.headword;
      EXPECT_EQ(reply.found, !expected.empty()) << c.text << (marked ? " (marked)" : "");
      if (reply.found) {
        EXPECT_EQ(HeadwordOf(reply), expected) << c.text;
      }
    }
  }
}

TEST(SessionReadings, OnlyLookupsAreRead) {
  // Browsing names a headword: its case is the user's.
  Session session(&Search<Full>, nullptr);
  Asked().clear();
  const Reply reply = session.Answer(Mode::kNext, {}, "god");
  EXPECT_TRUE(reply.readAs.empty());
  EXPECT_EQ(Asked(), std::vector<std::string>{"god"});
  // A whole text of several words keeps its words.
  Options whole;
  whole.whole = true;
  EXPECT_TRUE(Look("god bless you", whole).readAs.empty());
  EXPECT_EQ(Look("god", whole).readAs, "God");
}

std::string Words(size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += " word";
  return text;
}

TEST(SessionReadings, ALongSentenceIsCutAfterAWordToFit) {
  const std::string text = "apple" + Words(300);
  Asked().clear();
  const Reply reply = Look(text);
  ASSERT_TRUE(reply.error.empty()) << reply.error;
  EXPECT_EQ(HeadwordOf(reply), "apple");
  ASSERT_EQ(Asked().size(), 1u);
  const std::string& sent = Asked().front();
  EXPECT_LE(sent.size(), kMaxSourceBytes);
  EXPECT_GT(sent.size(), kMaxSourceBytes - std::string(" word").size());
  EXPECT_TRUE(sent.ends_with(" word")) << sent;
  EXPECT_EQ(reply.readAs, sent);
  EXPECT_EQ(reply.conversion, "the text cut after " + std::to_string(sent.size()) + " of its " +
                                  std::to_string(text.size()) + " bytes in GB2312, to fit the engine's 255");
  // The cut sentence is read as the others: its first word cased.
  const Reply god = Look("god" + Words(300));
  EXPECT_EQ(HeadwordOf(god), "God");
  EXPECT_TRUE(god.conversion.ends_with(" to fit the engine's 255; capitalised")) << god.conversion;
}

TEST(SessionReadings, TheCutLeavesRoomForThePunctuationSetApart) {
  // Each "a," is sent as "a ,": the words kept are those the engine gets,
  // none cut off after the note was written.
  std::string text = "apple";
  while (text.size() < 300) text += " a,";
  Asked().clear();
  const Reply reply = Look(text);
  ASSERT_EQ(Asked().size(), 1u);
  std::string sent = Asked().front();
  EXPECT_LE(sent.size(), kMaxSourceBytes);
  for (size_t at; (at = sent.find(" ,")) != std::string::npos;) sent.erase(at, 1);
  EXPECT_EQ(sent, reply.readAs);
  EXPECT_EQ(reply.conversion, "the text cut after " + std::to_string(reply.readAs.size()) + " of its " +
                                  std::to_string(text.size()) + " bytes in GB2312, to fit the engine's 255");
}

TEST(SessionReadings, WhatCannotBeCutIsRefused) {
  const std::string expected = "the text is 300 bytes long in GB2312; at most 255 fit";
  // The first word alone is too long.
  EXPECT_EQ(Look(std::string(300, 'a')).error, expected);
  EXPECT_EQ(Look(std::string(300, 'a') + " word").error,
            "the text is 305 bytes long in GB2312; at most 255 fit");
  // A text taken whole is one phrase; a headword browsed from is one word.
  Options whole;
  whole.whole = true;
  EXPECT_EQ(Look("apple" + Words(295), whole).error, expected);
  Session session(&Search<Full>, nullptr);
  EXPECT_EQ(session.Answer(Mode::kNext, {}, "apple" + Words(295)).error, expected);
}

TEST(SessionReadings, AChineseTextIsCutBetweenCharacters) {
  // 人 in UTF-8, two bytes in GB2312: 200 of them are 400.
  std::string text;
  for (int i = 0; i < 200; ++i) text += "\xE4\xBA\xBA";
  const Reply reply = Look(text);
  ASSERT_TRUE(reply.error.empty()) << reply.error;
  // As many whole characters as fit: 127, 254 bytes in GB2312.
  constexpr size_t kFitting = kMaxSourceBytes / 2;
  EXPECT_EQ(reply.readAs, text.substr(0, kFitting * std::strlen("\xE4\xBA\xBA")));
  EXPECT_EQ(reply.conversion, "the text cut after 254 of its 400 bytes in GB2312, to fit the engine's 255");
}

}  // namespace
}  // namespace vokadic::text

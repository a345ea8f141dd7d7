#include "text/match/match_strategies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <tuple>
#include <string>
#include <vector>

#include "text/match/regex_guard.h"
#include "text/match/soundex.h"

namespace vokadic::match {
namespace {

using Words = std::vector<std::string>;

text::HeadwordIndex SmallIndex() {
  text::HeadwordIndex index;
  index.Assign({"apple", "Apple", "apply", "applet", "ape", "pineapple", "take", "take off", "take on",
                "mistake", "give up", "mother-in-law", "robert", "rupert", "rubin", "receive", "relieve",
                "café", "sailor's-choice", "人民", "人民币", "中国人民", "苹果", "中华人民共和国"});
  return index;
}

struct Case {
  const char* strategy;
  const char* word;
  Words expected;
};

TEST(MatchStrategies, EachStrategyGivesItsKnownAnswers) {
  const text::HeadwordIndex index = SmallIndex();
  const Case cases[] = {
      {"exact", "APPLE", {"Apple", "apple"}},
      {"exact", "cafe", {"café"}},
      {"exact", "人民", {"人民"}},
      {"exact", "appl", {}},
      {"prefix", "app", {"Apple", "apple", "applet", "apply"}},
      {"prefix", "人民", {"人民", "人民币"}},
      {"substring", "app", {"Apple", "apple", "applet", "apply", "pineapple"}},
      // 中 (U+4E2D) sorts before 人 (U+4EBA); the seven-character name is
      // no match, as a lookup could not find it.
      {"substring", "人民", {"中国人民", "人民", "人民币"}},
      {"suffix", "ple", {"Apple", "apple", "pineapple"}},
      {"suffix", "take", {"mistake", "take"}},
      {"re", "^app(le|ly)$", {"Apple", "apple", "apply"}},
      {"re", "^人民.$", {"人民币"}},
      {"re", "^TAKE (OFF|ON)$", {"take off", "take on"}},
      {"regexp", "^ap\\{1,2\\}le$", {"Apple", "apple"}},
      {"regexp", "^take o[fn]*$", {"take off", "take on"}},
      {"regexp", "^a(p)", {}},  // basic: the parentheses are literal
      {"soundex", "Robert", {"robert", "rupert"}},
      {"soundex", "人民", {}},
      {"lev", "aple", {"ape", "Apple", "apple"}},
      {"lev", "recieve", {"relieve"}},  // receive is a swap away: two edits
      {"lev", "人", {"人民"}},
      {"word", "take", {"take", "take off", "take on"}},
      {"word", "in", {"mother-in-law"}},
      {"word", "choice", {"sailor's-choice"}},  // apostrophes and hyphens part words
      {"word", "in-law", {"mother-in-law"}},     // and a word may hold them
      {"word", "the", {}},                       // not inside another word
      {"last", "in-law", {"mother-in-law"}},
      {"first", "take", {"take", "take off", "take on"}},
      {"first", "off", {}},
      {"last", "off", {"take off"}},
      {"last", "law", {"mother-in-law"}},
      {"last", "take", {"take"}},
      {".", "recieve", {"receive", "relieve"}},
  };
  for (const Case& c : cases) {
    const MatchOutcome outcome = Match(index, c.strategy, c.word);
    EXPECT_EQ(outcome.error, "") << c.strategy << " " << c.word;
    if (std::string_view(c.strategy) == ".") {
      // Ranked, not sorted: the nearest first.
      ASSERT_FALSE(outcome.words.empty());
      EXPECT_EQ(outcome.words.front(), c.expected.front()) << c.word;
    } else {
      EXPECT_EQ(outcome.words, c.expected) << c.strategy << " " << c.word;
    }
    EXPECT_FALSE(outcome.cut || outcome.timedOut) << c.strategy << " " << c.word;
  }
}

TEST(MatchStrategies, UnknownNamesAreRefusedAndEntryStrategiesAnsweredElsewhere) {
  const text::HeadwordIndex index = SmallIndex();
  EXPECT_NE(Match(index, "bogus", "apple").error, "");
  // The phrases strategy is offered, but the server answers it from the
  // word's entry: over an index it is an error that says where to go.
  ASSERT_NE(FindStrategy("phrases"), nullptr);
  EXPECT_TRUE(FindStrategy("phrases")->fromEntry);
  EXPECT_NE(Match(index, "phrases", "apple").error.find("--related"), std::string::npos);
  ASSERT_NE(FindStrategy("LEV"), nullptr);
  EXPECT_EQ(FindStrategy("LEV")->name, "lev");
}

TEST(MatchStrategies, ResultsAndTimeAreBounded) {
  const text::HeadwordIndex index = SmallIndex();
  MatchLimits two;
  two.maxResults = 2;
  for (const char* strategy : {"prefix", "substring"}) {
    const MatchOutcome outcome = Match(index, strategy, "app", two);
    EXPECT_EQ(outcome.words, (Words{"Apple", "apple"})) << strategy;
    EXPECT_TRUE(outcome.cut) << strategy;
  }
  MatchLimits none;
  none.budget = std::chrono::steady_clock::duration::zero();
  const MatchOutcome late = Match(index, "substring", "app", none);
  EXPECT_TRUE(late.timedOut);
  EXPECT_TRUE(late.words.empty());
}

TEST(MatchStrategies, PatternsThatCouldRunLongAreRefusedNotRun) {
  const text::HeadwordIndex index = SmallIndex();
  for (const char* pattern : {"(a+)+$", "^(a|b*)*c", "((a)+)*", "(.)\\1", "a{40}"}) {
    EXPECT_NE(Match(index, "re", pattern).error, "") << pattern;
  }
  EXPECT_NE(Match(index, "regexp", "\\(a*\\)*").error, "");
  EXPECT_NE(Match(index, "re", "(unclosed").error, "");  // does not compile
}

TEST(RegexRefusal, TakesOrdinaryPatterns) {
  struct Pattern {
    const char* text;
    Syntax syntax;
    bool refused;
  };
  const Pattern patterns[] = {
      {"^app(le|ly)$", Syntax::kExtended, false},
      {"(ab)*c", Syntax::kExtended, false},
      {"[(a+)]+", Syntax::kExtended, false},  // a bracket holds no group
      {"[]a+]*", Syntax::kExtended, false},
      {"[[:alpha:]]+(s)?", Syntax::kExtended, false},
      {"a{1,32}", Syntax::kExtended, false},
      {"a{1,33}", Syntax::kExtended, true},
      {"(a*)*", Syntax::kBasic, false},  // literal parentheses
      {"\\(a*\\)*", Syntax::kBasic, true},
      {"\\(a\\)\\1", Syntax::kBasic, true},
      {"(x+x+)+y", Syntax::kExtended, true},
      {"(a+)(b+)", Syntax::kExtended, false},
  };
  for (const Pattern& p : patterns) {
    EXPECT_EQ(!RegexRefusal(p.text, p.syntax).empty(), p.refused) << p.text;
  }
  EXPECT_NE(RegexRefusal(std::string(kMaxPatternBytes + 1, 'a'), Syntax::kExtended), "");
  EXPECT_EQ(RegexRefusal(std::string(kMaxPatternBytes, 'a'), Syntax::kExtended), "");
}

TEST(LiteralBeginning, IsWhatEveryMatchBeginsWith) {
  const std::tuple<const char*, Syntax, std::u32string> cases[] = {
      {"^App(le|ly)", Syntax::kExtended, U"app"},
      {"^take o", Syntax::kExtended, U"take o"},
      {"^ab*c", Syntax::kExtended, U"a"},       // b may not be there
      {"^ab?", Syntax::kExtended, U"a"},
      {"^ab{0,1}", Syntax::kExtended, U"a"},
      {"^ab\\{0,1\\}", Syntax::kBasic, U"a"},
      {"^ab+", Syntax::kBasic, U"ab"},          // + is literal in basic syntax
      {"^a|b", Syntax::kExtended, U""},          // an alternative need not begin so
      {"app", Syntax::kExtended, U""},           // not anchored
      {"^.pp", Syntax::kExtended, U""},
  };
  for (const auto& [pattern, syntax, beginning] : cases) {
    EXPECT_EQ(LiteralBeginning(pattern, syntax), beginning) << pattern;
  }
}

TEST(Soundex, CodesAsTheAmericanRulesHaveThem) {
  const std::pair<std::u32string_view, std::string_view> codes[] = {
      {U"robert", "R163"}, {U"rupert", "R163"},   {U"rubin", "R150"}, {U"ashcraft", "A261"},
      {U"tymczak", "T522"}, {U"pfister", "P236"}, {U"honeyman", "H555"}, {U"a", "A000"},
      {U"take off", "T210"}, {U"人民", ""},
  };
  for (const auto& [word, code] : codes) EXPECT_EQ(Soundex(word), code) << code;
}

}  // namespace
}  // namespace vokadic::match

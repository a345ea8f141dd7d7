// Full-text search over a small dictionary built the way vokadic-build
// builds one: sources compiled, the index staged and installed with the
// data files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "text/search/build_option.h"
#include "text/search/search_index.h"
#include "text/search/search_terms.h"
#include "writer/build_dictionary.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;

constexpr char kSource[] =
    "[words]\n"
    "apple\t[\"{pl] n. 苹果, 苹果树\\nn. fruit with red or yellow skin\n"
    "apples\tapple 的复数; 苹果\n"
    "applecart\tn. 苹果小贩手推车\n"
    "pomme\tn. 苹果\n"
    "orchard\tn. 青苹果, 果园\n"
    "abandon\tvt. 放弃, 抛弃\\nv. forsake, leave behind\n"
    "book\tn. 书, 书籍\n"
    "bookcase\tn. 书架\n"
    "[phrases]\n"
    "give up\t放弃, 停止\n"
    "crab apple\tn. 沙果, 野苹果\n"
    "[chinese]\n"
    "苹果\t[píng guǒ] apple (CL: 个)\n"
    "放弃\t[fàng qì] to renounce; to abandon; to give up\n";

class Search : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = dir_.File("fixture.vokadic");
    WriteFileBytes(source_, kSource);
    Build(true);
  }
  void Build(bool withIndex) {
    writer::BuildOptions options;
    std::string error;
    if (withIndex) {
      ASSERT_TRUE(search::AskForSearchIndex("", &options, &error)) << error;
    }
    writer::BuildSummary summary;
    ASSERT_TRUE(writer::BuildDictionary({source_}, folder(), options, &summary, &error)) << error;
  }
  std::string folder() const { return dir_.File("dict"); }
  std::vector<std::string> Keys(const std::string& query) {
    search::SearchStack stack;
    std::string error;
    EXPECT_TRUE(stack.Open({folder()}, &error)) << error;
    std::vector<search::SearchHit> hits;
    EXPECT_TRUE(stack.Search(query, search::kDefaultSearchHits, &hits, &error)) << error;
    std::vector<std::string> keys;
    for (const search::SearchHit& hit : hits) keys.push_back(hit.key + (hit.exact ? "*" : ""));
    return keys;
  }

  TempDir dir_;
  std::string source_;
};

std::vector<std::string> Head(std::vector<std::string> keys, size_t count) {
  if (keys.size() > count) keys.resize(count);
  return keys;
}

bool Holds(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

TEST_F(Search, ChineseFindsWholeSensesFirstThenByUseAndPlace) {
  struct Case {
    const char* query;
    std::vector<std::string> head;  // the first answers, in order ("*": a whole sense)
  };
  const Case cases[] = {
      // apple's phrase link outranks pomme; a form's entry follows its lemma;
      // then the senses that hold the word, a sense's start first.
      {"苹果", {"apple*", "pomme*", "apples*", "orchard", "applecart", "crab apple"}},
      // a word before a phrase that says the same
      {"放弃", {"abandon*", "give up*"}},
      // one character: among the singles
      {"书", {"book*", "bookcase"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Head(Keys(c.query), c.head.size()), c.head) << c.query;
  }
  // A Chinese word is not an answer to itself.
  EXPECT_FALSE(Holds(Keys("苹果"), "苹果*"));
}

TEST_F(Search, ChineseQueryMustStandInsideOneSense) {
  // orchard's pairs 青苹 苹果 果园 follow each other across its two senses;
  // 苹果园 stands in neither.
  EXPECT_TRUE(Keys("苹果园").empty());
}

TEST_F(Search, EnglishFindsChineseWordsAndEnglishSenses) {
  EXPECT_EQ(Head(Keys("abandon"), 1), std::vector<std::string>{"放弃*"});  // "to abandon"
  EXPECT_EQ(Keys("forsake"), std::vector<std::string>{"abandon*"});
  EXPECT_EQ(Keys("FORSAKE"), std::vector<std::string>{"abandon*"});
  // Porter stemming: another form of the word matches, not whole.
  EXPECT_TRUE(Holds(Keys("abandons"), "放弃"));
  EXPECT_TRUE(Holds(Keys("red skin"), "apple") == false);  // a phrase, not two words apart
  EXPECT_TRUE(Holds(Keys("yellow skin"), "apple"));
}

TEST_F(Search, QueriesAreNeverReadAsIndexSyntax) {
  for (const char* query : {"apple OR book", "\"apple", "NEAR(apple book)", "apple*", "-- ;'"}) {
    search::SearchStack stack;
    std::string error;
    ASSERT_TRUE(stack.Open({folder()}, &error)) << error;
    std::vector<search::SearchHit> hits;
    const bool searched = stack.Search(query, search::kDefaultSearchHits, &hits, &error);
    EXPECT_TRUE(searched || error.find("no word") != std::string::npos) << query << ": " << error;
  }
  EXPECT_TRUE(Keys("apple OR book").empty());  // a phrase of three words nobody wrote
}

TEST_F(Search, NothingToLookForIsAnError) {
  search::SearchStack stack;
  std::string error;
  ASSERT_TRUE(stack.Open({folder()}, &error)) << error;
  std::vector<search::SearchHit> hits;
  EXPECT_FALSE(stack.Search("  !!! ", search::kDefaultSearchHits, &hits, &error));
  EXPECT_NE(error.find("no word"), std::string::npos) << error;
}

TEST_F(Search, ABuildWithoutTheIndexRemovesTheOldOneAndSaysSoWhenSearched) {
  ASSERT_TRUE(fs::exists(folder() + "/search.sqlite"));
  Build(false);
  EXPECT_FALSE(fs::exists(folder() + "/search.sqlite"));
  search::SearchStack stack;
  std::string error;
  EXPECT_FALSE(stack.Open({folder()}, &error));
  EXPECT_NE(error.find("has no search index"), std::string::npos) << error;
  EXPECT_NE(error.find("--search-index"), std::string::npos) << error;
}

TEST_F(Search, AFailedIndexLeavesTheWholeOldDictionary) {
  const std::string before = ReadFileBytes(folder() + "/search.sqlite");
  const std::string words = ReadFileBytes(folder() + "/VOKADIC9.DAT");
  WriteFileBytes(source_, std::string(kSource) + "[words]\nzebra\tn. 斑马\n");
  writer::BuildOptions options;
  options.companionName = "search.sqlite";
  options.writeCompanion = [](const writer::Dictionary&, const std::string&, std::string* error) {
    *error = "disk full";
    return false;
  };
  writer::BuildSummary summary;
  std::string error;
  EXPECT_FALSE(writer::BuildDictionary({source_}, folder(), options, &summary, &error));
  EXPECT_NE(error.find("disk full"), std::string::npos) << error;
  EXPECT_EQ(ReadFileBytes(folder() + "/search.sqlite"), before);
  EXPECT_EQ(ReadFileBytes(folder() + "/VOKADIC9.DAT"), words);
  for (const auto& entry : fs::directory_iterator(folder())) {
    EXPECT_EQ(entry.path().filename().string().find(".staging"), std::string::npos);
  }
}

TEST_F(Search, AnIndexOfAnotherVersionIsRefused) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder() + "/search.sqlite").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE about SET value = 999 WHERE name = 'version'", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  search::SearchIndex index;
  std::string error;
  EXPECT_FALSE(index.Open(folder(), &error));
  EXPECT_NE(error.find("not a search index this vokadic reads"), std::string::npos) << error;
}

TEST(SearchTerms, SensesLoseTheirMarksAndKeepTheirOrder) {
  struct Case {
    const char* text;
    std::vector<std::string> senses;
  };
  const Case cases[] = {
      {"[@\"b{nd@n] vt. 放弃, 抛弃\r\nv. forsake, leave behind",
       {"放弃", "抛弃", "forsake", "leave behind"}},
      {"[计] 绝对地址，自动应答；(飞机)起飞、<英>主车道", {"绝对地址", "自动应答", "起飞", "主车道"}},
      {"[fàng qì] to renounce; to abandon", {"renounce", "abandon"}},
      {"n. , ;", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> senses;
    for (const search::Sense& sense : search::ReadSenses(c.text)) senses.push_back(sense.text);
    EXPECT_EQ(senses, c.senses) << c.text;
  }
  const std::vector<search::Sense> senses = search::ReadSenses("n. 书, 书籍\nv. 预订");
  ASSERT_EQ(senses.size(), 3u);
  EXPECT_TRUE(senses[0].leads && !senses[1].leads && senses[2].leads);
}

TEST(SearchTerms, ChineseTokens) {
  EXPECT_EQ(search::ChinesePairs("苹果树 a 书"), "苹果 果树");
  EXPECT_EQ(search::ChineseSingles("苹果苹 书"), "苹 果 书");
  EXPECT_EQ(search::SenseKey("  Leave   Behind "), "leave behind");
}

}  // namespace
}  // namespace vokadic::test

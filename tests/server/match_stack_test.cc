// MATCH with every strategy over DICT, the headword routes of the HTTP
// API, and a stack of two dictionaries offered as two DICT databases
// (DEFINE and MATCH of one, "*" and "!"), on 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server_process.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

std::string Matches(const std::vector<std::string>& lines) {
  std::string out = "152 " + std::to_string(lines.size()) + " matches found\r\n";
  for (const std::string& line : lines) out += line + "\r\n";
  return out + ".\r\n250 ok\r\n";
}

std::string InWhole(const std::vector<std::string>& words) {
  std::vector<std::string> lines;
  for (const std::string& w : words) lines.push_back("vokadic \"" + w + "\"");
  return Matches(lines);
}

class DictMatch : public SharedServer<DictOnly> {
 protected:
  std::string Ask(const std::string& line) {
    Client client(server_->dictPort());
    client.ReadLine();  // the banner
    client.Send(line + "\r\n");
    return ReadDictAnswer(&client);
  }
};

struct MatchCase {
  const char* name;
  std::string line;
  std::vector<std::string> words;  // none: 552
};

class DictMatchCases : public DictMatch, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(DictMatchCases, GiveTheStrategysHeadwords) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(Ask(c.line), c.words.empty() ? std::string("552 No match\r\n") : InWhole(c.words));
}

INSTANTIATE_TEST_SUITE_P(
    Server, DictMatchCases,
    ::testing::Values(
        MatchCase{"Exact", "MATCH * exact APPLE", {"apple"}},
        MatchCase{"Prefix", "MATCH * prefix ap", {"apple", "apply", "apricot"}},
        MatchCase{"Substring", "MATCH * substring pp", {"apple", "apply"}},
        MatchCase{"Suffix", "MATCH * suffix ke", {"take"}},
        MatchCase{"Extended", "MATCH * re \"^ta(ke|le)$\"", {"take", "tale"}},
        MatchCase{"Basic", "MATCH * regexp \"^t[a-z]*e$\"", {"table", "take", "tale"}},
        MatchCase{"BasicGroupsAreEscaped", "MATCH * regexp \"^ta\\\\(k\\\\|l\\\\)e$\"", {"take", "tale"}},
        MatchCase{"Soundex", "MATCH * soundex tail", {"tale"}},
        MatchCase{"OneEdit", "MATCH * lev tabe", {"table", "take", "tale"}},
        MatchCase{"Word", "MATCH * word after", {"look after"}},
        MatchCase{"First", "MATCH * first take", {"take", "take off", "take part"}},
        MatchCase{"Last", "MATCH * last part", {"take part"}},
        MatchCase{"LastIsNotFirst", "MATCH * last take", {"take"}},
        // Chinese: the six-character headword is never offered, as DEFINE
        // could not find it.
        MatchCase{"ChineseSubstring", "MATCH * substring 果", {"苹果"}},
        MatchCase{"ChineseOneEdit", "MATCH * lev 苹", {"苹果"}},
        MatchCase{"DefaultIsTheSuggestionsNearestFirst", "MATCH * . tabel", {"table", "tale", "take"}},
        MatchCase{"NothingMatches", "MATCH * suffix zzz", {}}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST_F(DictMatch, StrategyNamesTakeAnyCase) {
  EXPECT_EQ(Ask("MATCH * SUFFIX ke"), InWhole({"take"}));
}

class HttpHeadwords : public SharedServer<HttpOnly> {};

struct Route {
  const char* name;
  std::string target;
  unsigned status;
  std::vector<std::string> entries;
};

class HttpHeadwordRoutes : public HttpHeadwords, public ::testing::WithParamInterface<Route> {};

TEST_P(HttpHeadwordRoutes, AnswerTheirEntries) {
  const Route& r = GetParam();
  const HttpReply reply = HttpGet(server_->httpPort(), r.target);
  ASSERT_TRUE(reply.complete);
  EXPECT_EQ(reply.status, r.status) << reply.body;
  const nlohmann::json body = nlohmann::json::parse(reply.body);
  if (r.status == 400) {
    EXPECT_TRUE(body.contains("error")) << reply.body;
  } else {
    EXPECT_EQ(body.at("entries").get<std::vector<std::string>>(), r.entries) << reply.body;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Server, HttpHeadwordRoutes,
    ::testing::Values(
        Route{"Match", "/api/match?strategy=suffix&q=ke", 200, {"take"}},
        Route{"MatchDefaultStrategy", "/api/match?q=tabel", 200, {"table", "tale", "take"}},
        Route{"MatchRegex", "/api/match?strategy=re&q=%5Eap", 200, {"apple", "apply", "apricot"}},
        Route{"MatchNothing", "/api/match?strategy=exact&q=zzzz", 404, {}},
        Route{"Prefix", "/api/prefix?q=ta", 200, {"table", "take", "take off", "take part", "tale"}},
        Route{"Glob", "/api/glob?q=ta%3Fe", 200, {"take", "tale"}},
        Route{"UnknownStrategy", "/api/match?strategy=bogus&q=a", 400, {}},
        Route{"RefusedPattern", "/api/match?strategy=re&q=(a%2B)%2B", 400, {}},
        Route{"MissingText", "/api/prefix", 400, {}},
        Route{"UnknownParameter", "/api/glob?q=a*&strategy=re", 400, {}}),
    [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.name); });

// A second dictionary below the server's: it holds apple too, in other
// words, and pear, which the first lacks.
writer::Dictionary SecondDictionary() {
  writer::Dictionary d;
  d.words = {{"apple", Gb("n. 苹果树的果实"), {}}, {"pear", Gb("n. 梨"), {}}};
  d.chinese = {{Gb("梨"), "n. pear"}};
  writer::DeriveLinks(&d);
  return d;
}

class Stack : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    first_ = new DictionaryFolder(ServerDictionary());
    second_ = new DictionaryFolder(SecondDictionary());
    server_ = new ServerProcess(first_->path(), {"--dict", second_->path()});
  }
  static void TearDownTestSuite() {
    delete server_;
    delete second_;
    delete first_;
  }
  void SetUp() override { ASSERT_TRUE(server_->started()); }

  static std::string Name(const DictionaryFolder* folder) {
    return std::filesystem::path(folder->path()).filename().string();
  }
  std::string Ask(const std::string& line) {
    Client client(server_->dictPort());
    client.ReadLine();
    client.Send(line + "\r\n");
    return ReadDictAnswer(&client);
  }
  static std::string Definition(const std::string& database, const std::string& text) {
    return "151 \"apple\" " + database + " \"vokadic English-Chinese dictionary " + database + "\"\r\n" + text +
           ".\r\n";
  }

  static inline DictionaryFolder* first_ = nullptr;
  static inline DictionaryFolder* second_ = nullptr;
  static inline ServerProcess* server_ = nullptr;
};

TEST_F(Stack, EachDictionaryIsADatabase) {
  const std::string one = Name(first_), two = Name(second_);
  EXPECT_EQ(Ask("SHOW DB"), "110 2 databases present\r\n" + one + " \"vokadic English-Chinese dictionary " +
                                one + "\"\r\n" + two + " \"vokadic English-Chinese dictionary " + two +
                                "\"\r\n.\r\n250 ok\r\n");
  const std::string info = Ask("SHOW INFO " + two);
  EXPECT_TRUE(info.starts_with("112 ")) << info;
  EXPECT_NE(info.find(second_->path()), std::string::npos) << info;
  EXPECT_TRUE(Ask("SHOW INFO vokadic").starts_with("550 ")) << "the whole stack has no name of its own";
}

TEST_F(Stack, DefineAllFirstAndOne) {
  const std::string one = Name(first_), two = Name(second_);
  const std::string firstApple = Definition(one, "apple\r\nn. 苹果\r\n");
  const std::string secondApple = Definition(two, "apple\r\nn. 苹果树的果实\r\n");
  EXPECT_EQ(Ask("DEFINE * apple"), "150 2 definitions retrieved\r\n" + firstApple + secondApple + "250 ok\r\n");
  EXPECT_EQ(Ask("DEFINE ! apple"), "150 1 definitions retrieved\r\n" + firstApple + "250 ok\r\n");
  EXPECT_EQ(Ask("DEFINE " + two + " apple"), "150 1 definitions retrieved\r\n" + secondApple + "250 ok\r\n");
  // The first that has one: the second dictionary, for a word only it holds.
  const std::string pear = Ask("DEFINE ! pear");
  EXPECT_TRUE(pear.starts_with("150 1 definitions retrieved\r\n151 \"pear\" " + two + " ")) << pear;
  EXPECT_EQ(Ask("DEFINE " + two + " coat"), "552 No match\r\n");
  EXPECT_EQ(Ask("DEFINE " + one + " pear"), "552 No match\r\n");
}

TEST_F(Stack, MatchAllFirstAndOne) {
  const std::string one = Name(first_), two = Name(second_);
  EXPECT_EQ(Ask("MATCH * exact apple"), Matches({one + " \"apple\"", two + " \"apple\""}));
  EXPECT_EQ(Ask("MATCH ! prefix ap"), Matches({one + " \"apple\"", one + " \"apply\"", one + " \"apricot\""}));
  EXPECT_EQ(Ask("MATCH ! prefix pe"), Matches({two + " \"pear\""}));
  EXPECT_EQ(Ask("MATCH " + two + " substring p"), Matches({two + " \"apple\"", two + " \"pear\""}));
  EXPECT_EQ(Ask("MATCH " + one + " exact pear"), "552 No match\r\n");
}

// The Debian dict client, which nobody here wrote, naming a database.
TEST_F(Stack, TheDictClientAsksOneDatabaseOrAll) {
  const auto dict = [](std::vector<std::string> args) {
    args.insert(args.begin(), {"-h", "127.0.0.1", "-p", std::to_string(server_->dictPort())});
    return RunTool(VOKADIC_DICT_CLIENT, args);
  };
  const std::string two = Name(second_);
  const Finished one = dict({"-d", two, "apple"});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_NE(one.out.find("1 definition found"), std::string::npos) << one.out;
  EXPECT_NE(one.out.find("[" + two + "]"), std::string::npos) << one.out;
  const Finished all = dict({"-d", "*", "apple"});
  EXPECT_NE(all.out.find("2 definitions found"), std::string::npos) << all.out;
  const Finished matched = dict({"-d", two, "-m", "-s", "suffix", "ear"});
  EXPECT_NE(matched.out.find("pear"), std::string::npos) << matched.out;
  const Finished databases = dict({"-D"});
  EXPECT_NE(databases.out.find(Name(first_)), std::string::npos) << databases.out;
  EXPECT_NE(databases.out.find(two), std::string::npos) << databases.out;
}

TEST_F(Stack, HttpAllListsEveryDictionarysAnswer) {
  const HttpReply reply = HttpGet(server_->httpPort(), "/api/lookup?q=apple&all=1");
  ASSERT_TRUE(reply.complete);
  EXPECT_EQ(reply.status, 200u) << reply.body;
  const nlohmann::json body = nlohmann::json::parse(reply.body);
  ASSERT_EQ(body.at("answers").size(), 2u) << reply.body;
  EXPECT_EQ(body["answers"][0]["dictionary"], Name(first_));
  EXPECT_EQ(body["answers"][0]["text"], "n. 苹果");
  EXPECT_EQ(body["answers"][1]["dictionary"], Name(second_));
  EXPECT_EQ(body["answers"][1]["text"], "n. 苹果树的果实");
  // Only the second has pear; without all=1 the first that answers.
  const nlohmann::json pear = nlohmann::json::parse(HttpGet(server_->httpPort(), "/api/lookup?q=pear&all=1").body);
  EXPECT_FALSE(pear["answers"][0]["found"].get<bool>());
  EXPECT_TRUE(pear["answers"][1]["found"].get<bool>());
  const nlohmann::json plain = nlohmann::json::parse(HttpGet(server_->httpPort(), "/api/lookup?q=apple").body);
  EXPECT_EQ(plain["text"], "n. 苹果");
}

}  // namespace
}  // namespace vokadic::test

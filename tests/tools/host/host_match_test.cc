// vokadic --match and --all: the strategies' headwords as the host lists
// them, a stack's every answer under its dictionary's name, and the
// command lines they refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tool_fixture.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

class HostMatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    writer::Dictionary second;
    second.words = {{"apple", Gb("n. 苹果树的果实"), {}}, {"pear", Gb("n. 梨"), {}}};
    writer::DeriveLinks(&second);
    first_ = new DictionaryFolder();
    second_ = new DictionaryFolder(second);
  }
  static void TearDownTestSuite() {
    delete first_;
    delete second_;
  }
  static Finished Host(std::vector<std::string> args) {
    args.insert(args.begin(), {"--dict", first_->path()});
    return RunTool(HostProgram(), args);
  }
  // The first dictionary, then the second.
  static Finished Stack(std::vector<std::string> args) {
    args.insert(args.begin(), {"--dict", second_->path()});
    return Host(args);
  }
  static std::string Name(const DictionaryFolder* folder) {
    return std::filesystem::path(folder->path()).filename().string();
  }

  static inline DictionaryFolder* first_ = nullptr;
  static inline DictionaryFolder* second_ = nullptr;
};

TEST_F(HostMatch, ListsWhatEachStrategyFinds) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {{"--match", "prefix", "ap"}, 0, "apple\napply\n"},
      {{"--match", "word", "off"}, 0, "take off\n"},  // a phrase of the phrase table
      {{"--match", "re", "^(look|take) [a-z]"}, 0, "look after\ntake off\n"},
      {{"--match", "lev", "aple"}, 0, "apple\n"},
      {{"--match", "substring", "果"}, 0, "苹果\n"},
      {{"--match", ".", "applz"}, 0, "apple\napply\n"},
      {{"--match", "suffix", "zzz"}, 1, ""},
      {{"--match", "bogus", "a"}, 2, ""},
      {{"--match", "re", "(a+)+"}, 2, ""},
  };
  for (const Case& c : cases) {
    const Finished run = Host(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[1] << " " << run.err;
    EXPECT_EQ(run.out, c.out) << c.args[1];
  }
  const nlohmann::json json = nlohmann::json::parse(Host({"--json", "--match", "prefix", "ap"}).out);
  EXPECT_EQ(json["strategy"], "prefix");
  EXPECT_EQ(json["entries"], nlohmann::json::array({"apple", "apply"}));
  EXPECT_FALSE(json["cut"].get<bool>());
}

TEST_F(HostMatch, AllShowsEveryDictionarysAnswerUnderItsName) {
  const Finished both = Stack({"--all", "apple"});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.out, "[" + Name(first_) + "]\n单词: apple\nn. 苹果\n[" + Name(second_) +
                          "]\n单词: apple\nn. 苹果树的果实\n");
  const Finished one = Stack({"--all", "coat"});
  EXPECT_EQ(one.out, "[" + Name(first_) + "]\n单词: coat\nn. 外套\n");
  const Finished none = Stack({"--all", "zzzz"});
  EXPECT_EQ(none.status, 1);
  const nlohmann::json json = nlohmann::json::parse(Stack({"--all", "--json", "pear"}).out);
  ASSERT_EQ(json["answers"].size(), 2u);
  EXPECT_EQ(json["answers"][0]["dictionary"], Name(first_));
  EXPECT_FALSE(json["answers"][0]["found"].get<bool>());
  EXPECT_TRUE(json["answers"][1]["found"].get<bool>());
}

TEST_F(HostMatch, RefusesWhatTheyCannotDo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--match", "prefix"}, {"--match", "prefix", "--all", "ap"},
        {"--match", "prefix", "next", "ap"}, {"--all", "page", "apple"}, {"--all", "--prefix", "ap"}}) {
    const Finished run = Host(args);
    EXPECT_EQ(run.status, 2) << args[0] << " " << args.back() << ": " << run.out;
    EXPECT_TRUE(run.err.starts_with("vokadic: ")) << run.err;
  }
}

}  // namespace
}  // namespace vokadic::test

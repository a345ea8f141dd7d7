// What the host does around the engine for a reader: punctuation after the
// looked-up word set apart so that phrases before it are found, X-SAMPA
// shown as IPA (both in --json), and '·' and '—' taken for GB2312's forms.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tool_fixture.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

writer::Dictionary ReaderDictionary() {
  writer::Dictionary d;
  d.words = {{"and", Gb("[{nd] conj. 和, 与"), {}},
             {"course", Gb("n. 课程"), {}},
             {"ice", Gb("n. 冰"), {}},
             {"of", Gb("prep. 的"), {}}};
  d.phrases = {{"ice cream", Gb("冰淇淋")}, {"of course", Gb("当然")}};
  d.chinese = {{Gb("让・保罗"), Gb("[ràng bǎo luó] Jean-Paul")},
               {Gb("破折号"), Gb("dash ―")}};
  writer::DeriveLinks(&d);
  return d;
}

class ReaderHost : public ::testing::Test {
 protected:
  nlohmann::json Ask(const std::string& text) {
    const Finished run = RunTool(HostProgram(), {"--dict", folder_.path(), "--json", text});
    EXPECT_EQ(run.status, kFound) << text << ": " << run.err;
    return nlohmann::json::parse(run.out);
  }
  DictionaryFolder folder_{ReaderDictionary()};
};

TEST_F(ReaderHost, PhraseBeforePunctuationIsFound) {
  const struct {
    const char* text;
    const char* label;
    const char* headword;
  } cases[] = {{"ice cream, please", "词组", "ice cream"},
               {"Of course. He left", "词组", "of course"},
               {"ice cream", "词组", "ice cream"},
               {"ice, cream", "单词", "ice"},   // the comma stands between them
               {"ice (cream)", "单词", "ice"}};
  for (const auto& c : cases) {
    const nlohmann::json reply = Ask(c.text);
    EXPECT_EQ(reply["label"], c.label) << c.text;
    EXPECT_EQ(reply["headword"], c.headword) << c.text;
    EXPECT_EQ(reply["request"], c.text);  // the request as given
  }
}

TEST_F(ReaderHost, PhoneticsAsIpaAndBothInJson) {
  const nlohmann::json reply = Ask("and");
  EXPECT_EQ(reply["text"], "[ænd] conj. 和, 与");
  EXPECT_EQ(reply["phonetic"], nlohmann::json::parse(R"({"xsampa":"{nd","ipa":"ænd"})"));
  const Finished text = RunTool(HostProgram(), {"--dict", folder_.path(), "and"});
  EXPECT_EQ(text.out, "单词: and\n[ænd] conj. 和, 与\n");
  // A Chinese entry's bracketed pinyin is no transcription.
  EXPECT_FALSE(Ask("让·保罗").contains("phonetic"));
}

TEST_F(ReaderHost, MiddleDotAndDashAsPeopleWriteThem) {
  const nlohmann::json name = Ask("让·保罗");
  EXPECT_EQ(name["headword"], "让·保罗");
  EXPECT_EQ(Ask("破折号")["text"], "dash —");
}

}  // namespace
}  // namespace vokadic::test

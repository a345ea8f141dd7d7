// Related phrases in the order of use a dictionary's phrase-order.txt
// gives, end to end: the host's text, batch and JSON answers, and a stack
// in which each dictionary has its own order.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "text/headwords/phrase_order.h"
#include "tool_fixture.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

// "take" and its phrases, which the data files link alphabetically; the
// gloss of "take off" runs over two lines.
writer::Dictionary TakeAndItsPhrases() {
  writer::Dictionary d;
  d.words = {{"take", Gb("v. 拿"), {}}};
  d.phrases = {{"take a back seat", Gb("处于次要地位")},
               {"take a bath", Gb("洗澡")},
               {"take off", Gb("脱下\r\n起飞")},
               {"take part in", Gb("参加")},
               {"take place", Gb("发生")}};
  writer::DeriveLinks(&d);
  return d;
}

constexpr char kByUse[] = "# most used first\ntake off\ntake place\n\ntake part in\n";

constexpr char kHead[] = "单词: take\nv. 拿\n\n相关词组: \n";

void WriteOrder(const DictionaryFolder& folder, const std::string& text) {
  WriteFileBytes(folder.File(text::kPhraseOrderFileName), text);
}

std::vector<std::string> RelatedPhrases(const nlohmann::json& answer) {
  std::vector<std::string> phrases;
  for (const auto& p : answer["related"]) phrases.push_back(p["phrase"]);
  return phrases;
}

TEST(HostPhraseOrder, RelatedPhrasesFollowTheFileBesideTheDictionary) {
  const DictionaryFolder folder(TakeAndItsPhrases());
  const std::vector<std::string> related = {"--dict", folder.path(), "--related"};
  const auto vokadic = [&](std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), related.begin(), related.end());
    return RunTool(HostProgram(), args, input);
  };
  // Without the file, the data files' order.
  const std::string alphabetical = std::string(kHead) +
                                   "take a back seat\t处于次要地位\n"
                                   "take a bath\t洗澡\n"
                                   "take off\t脱下\n\t起飞\n"
                                   "take part in\t参加\n"
                                   "take place\t发生\n";
  EXPECT_EQ(vokadic({"take"}).out, alphabetical);

  WriteOrder(folder, kByUse);
  const std::string byUse = std::string(kHead) +
                            "take off\t脱下\n\t起飞\n"
                            "take place\t发生\n"
                            "take part in\t参加\n"
                            "take a back seat\t处于次要地位\n"
                            "take a bath\t洗澡\n";
  const Finished one = vokadic({"take"});
  EXPECT_EQ(one.status, kFound) << one.err;
  EXPECT_EQ(one.out, byUse);
  EXPECT_EQ(one.err, "");
  // Batch mode answers through the same session.
  EXPECT_EQ(vokadic({"-"}, "take\n").out, byUse + "\f\n");

  const nlohmann::json json = nlohmann::json::parse(vokadic({"--json", "take"}).out);
  EXPECT_EQ(RelatedPhrases(json), (std::vector<std::string>{"take off", "take place", "take part in",
                                                            "take a back seat", "take a bath"}));
  EXPECT_EQ(json["related"][0]["gloss"], "脱下\n起飞");
  // The answer itself lists them so too, and is otherwise as the engine
  // wrote it.
  EXPECT_EQ(json["answer"], std::string(kHead) +
                                "take off\t脱下\n起飞\n"
                                "take place\t发生\n"
                                "take part in\t参加\n"
                                "take a back seat\t处于次要地位\n"
                                "take a bath\t洗澡\n");
  EXPECT_EQ(json["text"], "v. 拿");
}

TEST(HostPhraseOrder, EachDictionaryOfAStackHasItsOwnOrder) {
  writer::Dictionary apple;
  apple.words = {{"apple", Gb("n. 苹果"), {}}};
  const DictionaryFolder first(apple);
  const DictionaryFolder second(TakeAndItsPhrases());
  // The first dictionary has no "take": its order is not the answer's.
  WriteOrder(first, "take a bath\ntake part in\n");
  WriteOrder(second, "take place\n");
  const Finished run = RunTool(HostProgram(), {"--dict", first.path(), "--dict", second.path(),
                                               "--json", "--related", "take"});
  ASSERT_EQ(run.status, kFound) << run.err;
  EXPECT_EQ(RelatedPhrases(nlohmann::json::parse(run.out)),
            (std::vector<std::string>{"take place", "take a back seat", "take a bath", "take off",
                                      "take part in"}));
}

// A phrase-order.txt that cannot be used leaves the engine's order, and
// the lookup answers as ever.
TEST(HostPhraseOrder, UnusableFileKeepsTheEnginesOrder) {
  const DictionaryFolder folder(TakeAndItsPhrases());
  ASSERT_EQ(mkfifo(folder.File(text::kPhraseOrderFileName).c_str(), 0600), 0);
  const Finished run =
      RunTool(HostProgram(), {"--dict", folder.path(), "--json", "--related", "take"});
  ASSERT_EQ(run.status, kFound) << run.err;
  EXPECT_EQ(RelatedPhrases(nlohmann::json::parse(run.out)),
            (std::vector<std::string>{"take a back seat", "take a bath", "take off", "take part in",
                                      "take place"}));
}

}  // namespace
}  // namespace vokadic::test

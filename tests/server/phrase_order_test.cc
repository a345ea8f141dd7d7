// The server lists related phrases in the order of use of the
// dictionary's phrase-order.txt: in DICT definitions and in the JSON API,
// which stays the host's own object.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "text/headwords/phrase_order.h"
#include "server_process.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

// "take" and four phrases, and `more` after them.
writer::Dictionary TakeAndItsPhrases(const decltype(writer::Dictionary::phrases)& more = {}) {
  writer::Dictionary d;
  d.words = {{"take", Gb("v. 拿"), {}}};
  d.phrases = {{"take a bath", Gb("洗澡")},
               {"take off", Gb("脱下")},
               {"take part in", Gb("参加")},
               {"take place", Gb("发生")}};
  d.phrases.insert(d.phrases.end(), more.begin(), more.end());
  writer::DeriveLinks(&d);
  return d;
}

class ServerPhraseOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(folder_.File(text::kPhraseOrderFileName), "take place\ntake off\n");
    // Two engines, so that the order is not one engine's alone.
    server_ = std::make_unique<ServerProcess>(folder_.path(), std::vector<std::string>{"--engines", "2"});
    ASSERT_TRUE(server_->started());
  }

  DictionaryFolder folder_{TakeAndItsPhrases()};
  std::unique_ptr<ServerProcess> server_;
};

TEST_F(ServerPhraseOrder, DictDefinitionListsThePhrasesByUse) {
  Client client(server_->dictPort());
  ASSERT_TRUE(client.connected());
  client.ReadLine();
  // Asked twice, as either engine may answer.
  for (int i = 0; i < 2; ++i) {
    client.Send("DEFINE * take\r\n");
    EXPECT_EQ(ReadDictAnswer(&client),
              "150 1 definitions retrieved\r\n"
              "151 \"take\" vokadic \"vokadic English-Chinese dictionary\"\r\n"
              "take\r\nv. 拿\r\n\r\nRelated phrases:\r\n"
              "  take place  发生\r\n"
              "  take off  脱下\r\n"
              "  take a bath  洗澡\r\n"
              "  take part in  参加\r\n"
              ".\r\n250 ok\r\n");
  }
}

TEST_F(ServerPhraseOrder, JsonListsThePhrasesByUseAsTheHostDoes) {
  const HttpReply reply = HttpGet(server_->httpPort(), "/api/lookup?q=take&related=1");
  ASSERT_EQ(reply.status, 200u) << reply.body;
  const nlohmann::json body = nlohmann::json::parse(reply.body);
  std::vector<std::string> phrases;
  for (const auto& p : body["related"]) phrases.push_back(p["phrase"]);
  EXPECT_EQ(phrases, (std::vector<std::string>{"take place", "take off", "take a bath", "take part in"}));
  const Finished host = RunTool(HostProgram(), {"--dict", folder_.path(), "--json", "--related", "take"});
  // The host's object, with the server's count of the phrases at its end.
  EXPECT_EQ(reply.body + "\n",
            host.out.substr(0, host.out.size() - 2) + ",\"relatedCount\":4,\"relatedMore\":0}\n");
}

// A phrase with a mark that GB2312 holds in another form (the middle dot,
// U+30FB as iconv reads it, U+00B7 as phrase-order.txt and the answers
// write it) is ranked in the form the answer shows, also where the engine
// ranks the phrases itself to read only the glosses of the page shown.
TEST(ServerPhraseOrderMarks, APhraseWithAMarkIsRankedAsTheAnswerWritesIt) {
  DictionaryFolder folder(TakeAndItsPhrases({{"take a\xA1\xA4part", Gb("分担")}}));
  WriteFileBytes(folder.File(text::kPhraseOrderFileName), "take a\xC2\xB7part\ntake place\n");
  ServerProcess server(folder.path(), {});
  ASSERT_TRUE(server.started());
  const HttpReply reply = HttpGet(server.httpPort(), "/api/lookup?q=take&related=1&limit=1");
  ASSERT_EQ(reply.status, 200u) << reply.body;
  const nlohmann::json body = nlohmann::json::parse(reply.body);
  ASSERT_EQ(body["related"].size(), 1u) << reply.body;
  EXPECT_EQ(body["related"][0]["phrase"], "take a\xC2\xB7part");
  EXPECT_EQ(body["relatedCount"], 5);
  const std::string answer = body["answer"];
  EXPECT_TRUE(answer.ends_with("take a\xC2\xB7part\t分担\n")) << answer;
}

}  // namespace
}  // namespace vokadic::test

// A common word's related phrases shown a page at a time: a DICT
// definition shows the first kDictRelatedShown and a line saying how many
// more and how to list them (MATCH with the phrases strategy, which lists
// all); the HTTP API a page chosen by offset and limit, with the count of
// the rest. All in the order of use of phrase-order.txt.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "text/headwords/phrase_order.h"
#include "server/dict_protocol.h"
#include "server/related_page.h"
#include "server_process.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

// More phrases than a page and a DICT screen hold.
constexpr size_t kPhrases = server::kDictRelatedShown + 5;
static_assert(kPhrases > server::kRelatedPageDefault);

// "go 00" ... "go 24"; phrase-order.txt ranks them backwards, so that the
// order of use and the data's alphabetical order differ throughout.
std::string Phrase(size_t i) { return "go " + std::string(i < 10 ? "0" : "") + std::to_string(i); }
std::string Gloss(size_t i) { return "走" + std::to_string(i); }
std::string ByUse(size_t rank) { return Phrase(kPhrases - 1 - rank); }

writer::Dictionary GoAndItsPhrases() {
  writer::Dictionary d;
  d.words = {{"go", Gb("v. 去"), {}}, {"stay", Gb("v. 留"), {}}};
  for (size_t i = 0; i < kPhrases; ++i) d.phrases.push_back({Phrase(i), Gb(Gloss(i))});
  writer::DeriveLinks(&d);
  return d;
}

class RelatedPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new DictionaryFolder(GoAndItsPhrases());
    std::string order;
    for (size_t rank = 0; rank < kPhrases; ++rank) order += ByUse(rank) + "\n";
    WriteFileBytes(folder_->File(text::kPhraseOrderFileName), order);
    server_ = new ServerProcess(folder_->path(), {});
  }
  static void TearDownTestSuite() {
    delete server_;
    delete folder_;
  }
  void SetUp() override { ASSERT_TRUE(server_->started()); }

  std::string AskDict(const std::string& line) {
    Client client(server_->dictPort());
    EXPECT_TRUE(client.connected());
    client.ReadLine();
    client.Send(line + "\r\n");
    return ReadDictAnswer(&client);
  }

  static DictionaryFolder* folder_;
  static ServerProcess* server_;
};

DictionaryFolder* RelatedPages::folder_ = nullptr;
ServerProcess* RelatedPages::server_ = nullptr;

TEST_F(RelatedPages, DictDefinitionShowsAScreenOfPhrasesAndHowToListTheRest) {
  std::string text = "go\r\nv. 去\r\n\r\nRelated phrases:\r\n";
  for (size_t rank = 0; rank < server::kDictRelatedShown; ++rank) {
    const size_t i = kPhrases - 1 - rank;
    text += "  " + Phrase(i) + "  " + Gloss(i) + "\r\n";
  }
  text += "  5 more: MATCH vokadic phrases \"go\"\r\n";
  EXPECT_EQ(AskDict("DEFINE * go"), "150 1 definitions retrieved\r\n"
                                    "151 \"go\" vokadic \"vokadic English-Chinese dictionary\"\r\n" +
                                        text + ".\r\n250 ok\r\n");
}

TEST_F(RelatedPages, MatchPhrasesListsEveryPhraseByUse) {
  std::string lines;
  for (size_t rank = 0; rank < kPhrases; ++rank) lines += "vokadic \"" + ByUse(rank) + "\"\r\n";
  const std::string all = "152 " + std::to_string(kPhrases) + " matches found\r\n" + lines + ".\r\n250 ok\r\n";
  EXPECT_EQ(AskDict("MATCH * phrases go"), all);
  // An inflected form reaches its headword, as DEFINE does.
  EXPECT_EQ(AskDict("MATCH vokadic phrases going"), all);
  // A word without phrases, and a miss.
  EXPECT_EQ(AskDict("MATCH * phrases stay"), "552 No match\r\n");
  EXPECT_EQ(AskDict("MATCH * phrases gozzle"), "552 No match\r\n");
}

struct Page {
  const char* name;
  std::string query;  // after /api/lookup?q=go&related=1
  size_t first;       // rank of the first phrase shown
  size_t shown;
  size_t more;
};

class RelatedHttpPages : public RelatedPages, public ::testing::WithParamInterface<Page> {};

TEST_P(RelatedHttpPages, ShowTheirPhrasesInTheAnswerAndCountTheRest) {
  const Page& c = GetParam();
  const HttpReply reply = HttpGet(server_->httpPort(), "/api/lookup?q=go&related=1" + c.query);
  ASSERT_EQ(reply.status, 200u) << reply.body;
  const nlohmann::json body = nlohmann::json::parse(reply.body);
  std::vector<std::string> phrases, expected;
  for (const auto& p : body["related"]) phrases.push_back(p["phrase"]);
  std::string answerLines;
  for (size_t rank = c.first; rank < c.first + c.shown; ++rank) {
    expected.push_back(ByUse(rank));
    answerLines += ByUse(rank) + "\t" + Gloss(kPhrases - 1 - rank) + "\n";
  }
  EXPECT_EQ(phrases, expected);
  EXPECT_EQ(body["relatedCount"], kPhrases);
  EXPECT_EQ(body["relatedMore"], c.more);
  // The answer text holds the same page, after the entry and the heading.
  const std::string answer = body["answer"];
  EXPECT_TRUE(answer.ends_with("相关词组: \n" + answerLines)) << answer;
  EXPECT_EQ(body["text"], "v. 去");
}

INSTANTIATE_TEST_SUITE_P(
    Server, RelatedHttpPages,
    ::testing::Values(Page{"FirstPageByDefault", "", 0, server::kRelatedPageDefault,
                           kPhrases - server::kRelatedPageDefault},
                      Page{"LastPage", "&offset=20", 20, kPhrases - 20, 0},
                      Page{"Middle", "&offset=10&limit=5", 10, 5, kPhrases - 15},
                      Page{"AllAtOnce", "&limit=1000", 0, kPhrases, 0},
                      Page{"PastTheEnd", "&offset=99", 0, 0, 0}),
    [](const ::testing::TestParamInfo<Page>& info) { return std::string(info.param.name); });

TEST_F(RelatedPages, HttpPagingIsRefusedOutOfRange) {
  for (const std::string query : {"&limit=0", "&limit=1001", "&offset=-1", "&offset=x", "&limit=5&limit=6"}) {
    const HttpReply reply = HttpGet(server_->httpPort(), "/api/lookup?q=go&related=1" + query);
    EXPECT_EQ(reply.status, 400u) << query << ": " << reply.body;
  }
  // Without related phrases asked for, nothing is counted.
  const HttpReply plain = HttpGet(server_->httpPort(), "/api/lookup?q=go&limit=5");
  ASSERT_EQ(plain.status, 200u);
  EXPECT_FALSE(nlohmann::json::parse(plain.body).contains("relatedCount")) << plain.body;
}

}  // namespace
}  // namespace vokadic::test

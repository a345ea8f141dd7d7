// /api/search: the host's --search --json object for the same text, the
// refusals of a bad request, and 503 from a dictionary without an index.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server_process.h"
#include "text/search/index_entries.h"

namespace vokadic::test {
namespace {

class SearchServer : public ::testing::Test {
 protected:
  // The server's dictionary and two more words whose senses hold 苹果.
  static writer::Dictionary Indexed() {
    writer::Dictionary d = ServerDictionary();
    d.words.push_back({"applecart", Gb("n. 苹果小贩手推车"), {}});
    d.words.push_back({"pomme", Gb("n. 苹果"), {}});
    return d;
  }
  static void SetUpTestSuite() {
    folder_ = new DictionaryFolder(Indexed());
    std::string error;
    indexed_ = search::WriteSearchIndex(search::IndexEntries(Indexed(), {}),
                                        folder_->path() + "/" + search::kSearchIndexName, &error);
    server_ = new ServerProcess(folder_->path(), {"--dict-listen", "off"});
    bare_ = new DictionaryFolder();
    bareServer_ = new ServerProcess(bare_->path(), {"--dict-listen", "off"});
  }
  static void TearDownTestSuite() {
    delete server_;
    delete bareServer_;
    delete folder_;
    delete bare_;
  }
  void SetUp() override {
    ASSERT_TRUE(indexed_);
    ASSERT_TRUE(server_->started() && bareServer_->started());
  }
  static uint16_t port() { return server_->httpPort(); }

  static inline DictionaryFolder* folder_ = nullptr;
  static inline DictionaryFolder* bare_ = nullptr;
  static inline ServerProcess* server_ = nullptr;
  static inline ServerProcess* bareServer_ = nullptr;
  static inline bool indexed_ = false;
};

TEST_F(SearchServer, AnswersTheHostsObject) {
  struct Case {
    std::string target;
    std::string text;
    unsigned status;
  };
  const Case cases[] = {{"/api/search?q=%E8%8B%B9%E6%9E%9C", "苹果", 200},
                        {"/api/search?q=apple", "apple", 200},
                        {"/api/search?q=zebra", "zebra", 404}};
  for (const Case& c : cases) {
    const HttpReply reply = HttpGet(port(), c.target);
    ASSERT_TRUE(reply.complete) << c.target;
    EXPECT_EQ(reply.status, c.status) << reply.body;
    const Finished host =
        RunTool(HostProgram(), {"--dict", folder_->path(), "--json", "--search", c.text});
    EXPECT_EQ(reply.body + "\n", host.out) << c.target;
  }
  const auto body = nlohmann::json::parse(HttpGet(port(), "/api/search?q=%E8%8B%B9%E6%9E%9C").body);
  ASSERT_FALSE(body["hits"].empty());
  EXPECT_EQ(body["hits"][0]["key"], "apple");
  EXPECT_EQ(body["hits"][0]["exact"], true);
  std::vector<std::string> keys;
  for (const auto& hit : body["hits"]) keys.push_back(hit["key"]);
  EXPECT_EQ(keys, (std::vector<std::string>{"apple", "pomme", "applecart"}));
  const auto one = nlohmann::json::parse(HttpGet(port(), "/api/search?q=%E8%8B%B9%E6%9E%9C&limit=1").body);
  EXPECT_EQ(one["hits"].size(), 1u);
}

TEST_F(SearchServer, RefusesBadRequests) {
  struct Case {
    std::string target;
    unsigned status;
    std::string error;
  };
  const Case cases[] = {
      {"/api/search", 400, "parameter \"q\" is missing"},
      {"/api/search?q=", 400, "parameter \"q\" is missing"},
      {"/api/search?q=%21%21", 400, "no word"},
      {"/api/search?q=a&limit=0", 400, "limit must be"},
      {"/api/search?q=a&limit=201", 400, "limit must be"},
      {"/api/search?q=a&limit=2x", 400, "limit must be"},
      {"/api/search?q=a&whole=1", 400, "unknown parameter"},
      {"/api/search?q=%ZZ", 400, "bad percent escape"},
  };
  for (const Case& c : cases) {
    const HttpReply reply = HttpGet(port(), c.target);
    EXPECT_EQ(reply.status, c.status) << c.target << ": " << reply.body;
    const auto body = nlohmann::json::parse(reply.body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << reply.body;
    EXPECT_NE(body.value("error", std::string()).find(c.error), std::string::npos) << reply.body;
  }
}

TEST_F(SearchServer, ADictionaryWithoutAnIndexSaysSo) {
  const HttpReply reply = HttpGet(bareServer_->httpPort(), "/api/search?q=apple");
  EXPECT_EQ(reply.status, 503u) << reply.body;
  EXPECT_NE(reply.body.find("has no search index"), std::string::npos) << reply.body;
  // Lookups are served as ever.
  EXPECT_EQ(HttpGet(bareServer_->httpPort(), "/api/lookup?q=apple").status, 200u);
}

}  // namespace
}  // namespace vokadic::test

// Two clients browsing at once never see each other's answers: the
// engine's word list and browse flags are process-wide, so the server must
// keep every call whole. Each client walks its own word family with its own
// flags; what it gets together with the other must equal what it gets alone,
// with one engine and with a pool, where one client's steps go to
// different engines in turn.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server_process.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

constexpr int kSteps = 120;
constexpr char kLetters[] = "abcdefghij";

// Headwords of two families ("a..." and "t..."), ten by ten letters each.
writer::Dictionary BrowsingDictionary() {
  writer::Dictionary d;
  for (const char first : {'a', 't'}) {
    for (const char second : std::string(kLetters)) {
      for (const char third : std::string(kLetters)) {
        const std::string word{first, second, third};
        d.words.push_back({word, Gb("n. " + word), {}});
      }
    }
  }
  writer::DeriveLinks(&d);
  return d;
}

struct Walk {
  std::string start;
  const char* step;       // "next" or "prev"
  const char* stepFlags;  // extra parameters of the step
  int half;               // of the page asked between steps
};

// Alternates steps and pages from `walk.start` on one kept-alive
// connection; the answers, in order.
std::vector<std::string> Browse(uint16_t port, const Walk& walk) {
  Client client(port);
  std::vector<std::string> answers;
  std::string word = walk.start;
  for (int i = 0; i < kSteps; ++i) {
    const bool page = i % 3 == 2;
    const std::string target =
        page ? "/api/list?word=" + word + "&half=" + std::to_string(walk.half)
             : "/api/" + std::string(walk.step) + "?word=" + word + walk.stepFlags;
    client.Send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const HttpReply reply = ReadHttpReply(&client);
    answers.push_back(reply.body);
    if (page || reply.status != 200) continue;
    const auto json = nlohmann::json::parse(reply.body);
    word = json.value("headword", word);
  }
  return answers;
}

class Interleaving : public ::testing::TestWithParam<int> {};

TEST_P(Interleaving, TwoClientsBrowsingAtOnceEachGetTheirOwnAnswers) {
  DictionaryFolder folder(BrowsingDictionary());
  ServerProcess server(folder.path(), {"--dict-listen", "off", "--threads", "4", "--engines",
                                       std::to_string(GetParam())});
  ASSERT_TRUE(server.started());
  const Walk forward{"aaa", "next", "", 3};
  const Walk backward{"tjj", "prev", "&translate=1", 4};
  const std::vector<std::string> aloneForward = Browse(server.httpPort(), forward);
  const std::vector<std::string> aloneBackward = Browse(server.httpPort(), backward);
  // The walks really move through their families.
  ASSERT_NE(aloneForward[kSteps - 2].find("\"headword\":\"a"), std::string::npos);
  ASSERT_NE(aloneBackward.back().find("\"entries\":[\"t"), std::string::npos);

  std::vector<std::string> together[2];
  std::thread a([&] { together[0] = Browse(server.httpPort(), forward); });
  std::thread b([&] { together[1] = Browse(server.httpPort(), backward); });
  a.join();
  b.join();
  EXPECT_EQ(together[0], aloneForward);
  EXPECT_EQ(together[1], aloneBackward);
}

INSTANTIATE_TEST_SUITE_P(Server, Interleaving, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Engines";
                         });

}  // namespace
}  // namespace vokadic::test

// SIGTERM and SIGINT stop the server gracefully: the answer under way is
// sent, waiting DICT clients hear 421, the private folder of links goes.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server_process.h"

namespace vokadic::test {
namespace {

constexpr std::string_view kShuttingDown = "421 Server shutting down\r\n";

// `count` copies of `command`, sent as one run of pipelined commands.
std::string Pipelined(const std::string& command, int count) {
  std::string commands;
  for (int i = 0; i < count; ++i) commands += command;
  return commands;
}

// What a client heard after a stop must be whole copies of `answer`, then
// 421; `answers` is how many copies came first.
void ExpectWholeAnswersThenShuttingDown(std::string said, const std::string& answer, size_t* answers) {
  ASSERT_TRUE(said.ends_with(kShuttingDown)) << said.substr(said.size() < 200 ? 0 : said.size() - 200);
  said.resize(said.size() - kShuttingDown.size());
  *answers = 0;
  for (size_t at = 0; at < said.size(); at += answer.size(), ++*answers) {
    ASSERT_EQ(said.compare(at, answer.size(), answer), 0) << "answer " << *answers << " cut short";
  }
}

class Stop : public ::testing::TestWithParam<int> {};

TEST_P(Stop, AnswersWhatIsUnderWayThenEnds) {
  DictionaryFolder folder(ServerDictionary());
  TempDir temporary;
  ServerProcess server(folder.path(), {}, {"TMPDIR=" + temporary.path()});
  ASSERT_TRUE(server.started());
  // The engines read the dictionary in place: nothing is made under TMPDIR.
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));

  Client dict(server.dictPort());
  dict.ReadLine();
  Client http(server.httpPort());
  http.Send("GET /api/lookup?q=apple HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_EQ(ReadHttpReply(&http).status, 200u);
  // Sent with the signal: a request the server may read before or after it.
  dict.Send("DEFINE * apple\r\n");
  server.child().Signal(GetParam());

  bool closed = false;
  const std::string said = dict.ReadToClose(10, &closed);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(said.ends_with(kShuttingDown)) << said;
  if (said != kShuttingDown) {
    EXPECT_TRUE(said.starts_with("150 1 definitions retrieved\r\n")) << said;
  }
  EXPECT_TRUE((http.ReadToClose(10, &closed), closed));
  const Finished run = server.child().Wait();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("vokadic-server: stopped"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
}

// A stop in the middle of a run of pipelined commands: each answer already
// begun is sent whole, then 421 and the close; none is cut short.
TEST_P(Stop, EndsBetweenAnswersNeverInOne) {
  DictionaryFolder folder(ServerDictionary());
  ServerProcess server(folder.path(), {"--http-listen", "off"});
  ASSERT_TRUE(server.started());
  Client dict(server.dictPort());
  dict.ReadLine();
  dict.Send("DEFINE * take\r\n");
  const std::string answer = ReadDictAnswer(&dict);
  ASSERT_TRUE(answer.ends_with("250 ok\r\n")) << answer;

  constexpr int kPipelined = 2000;
  dict.Send(Pipelined("DEFINE * take\r\n", kPipelined));
  // The first of them answered: the server is in the middle of the run.
  ASSERT_EQ(ReadDictAnswer(&dict), answer);
  server.child().Signal(GetParam());

  bool closed = false;
  const std::string said = dict.ReadToClose(10, &closed);
  EXPECT_TRUE(closed);
  size_t answers = 0;
  ASSERT_NO_FATAL_FAILURE(ExpectWholeAnswersThenShuttingDown(said, answer, &answers));
  EXPECT_LT(answers, static_cast<size_t>(kPipelined));
  EXPECT_EQ(server.child().Wait().status, 0);
}

// The same with several engines busy at once: several clients pipelining,
// each of their answers whole, and every engine's private folder gone;
// with engine threads of their own, and with the network threads each
// holding an engine.
TEST_P(Stop, WithSeveralEnginesEachClientsAnswersEndWhole) {
  DictionaryFolder folder(ServerDictionary());
  // Three engines; four network threads leave them threads of their own.
  for (const char* threads : {"4", "3"}) {
    SCOPED_TRACE(threads == std::string("4") ? "engine threads" : "held by the network threads");
    TempDir temporary;
    const std::vector<std::string> args{"--http-listen", "off", "--engines", "3", "--threads", threads};
    ServerProcess server(folder.path(), args, {"TMPDIR=" + temporary.path()});
    ASSERT_TRUE(server.started());
    constexpr int kClients = 4;
    constexpr int kPipelined = 1000;
    std::vector<std::unique_ptr<Client>> clients;
    std::string answer;
    for (int c = 0; c < kClients; ++c) {
      clients.push_back(std::make_unique<Client>(server.dictPort()));
      clients.back()->ReadLine();
      clients.back()->Send("DEFINE * take\r\n");
      answer = ReadDictAnswer(clients.back().get());
      ASSERT_TRUE(answer.ends_with("250 ok\r\n")) << answer;
    }
    const std::string commands = Pipelined("DEFINE * take\r\n", kPipelined);
    for (auto& client : clients) client->Send(commands);
    for (auto& client : clients) ASSERT_EQ(ReadDictAnswer(client.get()), answer);
    server.child().Signal(GetParam());

    for (auto& client : clients) {
      bool closed = false;
      const std::string said = client->ReadToClose(10, &closed);
      EXPECT_TRUE(closed);
      size_t answers = 0;
      ASSERT_NO_FATAL_FAILURE(ExpectWholeAnswersThenShuttingDown(said, answer, &answers));
    }
    const Finished run = server.child().Wait();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
  }
}

// HTTP clients pipelining when the stop comes, with answers waiting in the
// server's buffers for clients slow to read: each stream ends at a whole
// answer, with a close rather than a reset (which would throw away what
// was sent and not yet read), and none was cut short.
TEST_P(Stop, HttpPipeliningClientsGetWholeAnswersThenTheClose) {
  DictionaryFolder folder(ServerDictionary());
  ServerProcess server(folder.path(), {"--dict-listen", "off", "--engines", "2", "--threads", "2"});
  ASSERT_TRUE(server.started());
  constexpr int kClients = 32;
  constexpr int kPipelined = 2000;
  const std::string lookup = "GET /api/list?word=take&half=1000 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const std::string requests = Pipelined(lookup, kPipelined);
  std::vector<std::unique_ptr<Client>> clients;
  std::vector<std::thread> senders;
  constexpr int kSmallWindow = 4096;
  constexpr auto kSlowToRead = std::chrono::milliseconds(300);
  for (int c = 0; c < kClients; ++c) {
    clients.push_back(std::make_unique<Client>(server.httpPort(), kSmallWindow));
  }
  for (auto& client : clients) senders.emplace_back([&client, &requests] { client->Send(requests); });
  // Each has had its first answer: the server is in the middle of them all.
  for (auto& client : clients) ASSERT_EQ(ReadHttpReply(client.get()).status, 200u);
  server.child().Signal(GetParam());
  std::this_thread::sleep_for(kSlowToRead);

  std::vector<std::string> said(kClients);
  std::vector<std::thread> readers;
  std::vector<char> closed(kClients, 0);
  for (int c = 0; c < kClients; ++c) {
    readers.emplace_back([&, c] {
      bool done = false;
      said[c] = clients[c]->ReadToClose(10, &done);
      closed[c] = done;
    });
  }
  for (std::thread& t : readers) t.join();
  for (std::thread& t : senders) t.join();
  for (int c = 0; c < kClients; ++c) {
    SCOPED_TRACE("client " + std::to_string(c));
    EXPECT_TRUE(closed[c]);
    EXPECT_FALSE(clients[c]->reset()) << "the stop reset the connection";
    size_t at = 0, answers = 1;
    while (at < said[c].size()) {
      size_t used = 0;
      const HttpReply reply = ParseHttpReply(said[c].substr(at), false, &used);
      if (!reply.complete) break;
      EXPECT_EQ(reply.status, 200u);
      at += used;
      ++answers;
    }
    EXPECT_EQ(at, said[c].size()) << "an answer cut short after " << answers << " whole ones: "
                                  << said[c].size() - at << " bytes";
    EXPECT_LT(answers, static_cast<size_t>(kPipelined));
  }
  EXPECT_EQ(server.child().Wait().status, 0);
}

INSTANTIATE_TEST_SUITE_P(Server, Stop, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "Sigterm" : "Sigint");
                         });

}  // namespace
}  // namespace vokadic::test

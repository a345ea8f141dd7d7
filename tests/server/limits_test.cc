// The server's limits, each met: idle and request timeouts of both
// protocols, the connection cap, a client that does not read, and input
// of every kind of wrongness, after which the server still answers.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "server_process.h"

namespace vokadic::test {
namespace {

using std::chrono::milliseconds;

constexpr char kShort[] = "0.3";  // seconds: a timeout the tests wait out
constexpr double kWithin = 3;     // seconds the server has to act on it
constexpr milliseconds kTrickle{60};

bool ClosedWithin(Client* client, double seconds, std::string* received = nullptr) {
  bool closed = false;
  const std::string rest = client->ReadToClose(seconds, &closed);
  if (received != nullptr) *received = rest;
  return closed;
}

// Sends `bytes` one at a time, until they are sent or the server closes.
void Trickle(Client* client, const std::string& bytes) {
  for (const char c : bytes) {
    client->Send(std::string(1, c));
    if (!client->Receive(static_cast<int>(kTrickle.count()))) return;
  }
}

// User and system CPU time the process has used, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields 14 and 15, counted after the command name's closing parenthesis.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stol(field);
    if (i == 15) system = std::stol(field);
  }
  return user + system;
}

class Limits : public ::testing::Test {
 protected:
  DictionaryFolder folder_{ServerDictionary()};
};

TEST_F(Limits, IdleDictConnectionIsClosed) {
  ServerProcess server(folder_.path(), {"--dict-idle-timeout", kShort});
  ASSERT_TRUE(server.started());
  Client client(server.dictPort());
  EXPECT_TRUE(client.ReadLine().starts_with("220 "));
  EXPECT_TRUE(ClosedWithin(&client, kWithin));
}

TEST_F(Limits, DictLineTrickledPastTheRequestTimeoutIsCutOff) {
  ServerProcess server(folder_.path(), {"--request-timeout", kShort});
  ASSERT_TRUE(server.started());
  Client client(server.dictPort());
  client.ReadLine();
  const auto start = std::chrono::steady_clock::now();
  Trickle(&client, "DEFINE * " + std::string(200, 'a'));
  EXPECT_TRUE(ClosedWithin(&client, kWithin));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(Limits, IdleHttpConnectionIsClosed) {
  ServerProcess server(folder_.path(), {"--http-idle-timeout", kShort});
  ASSERT_TRUE(server.started());
  Client client(server.httpPort());
  EXPECT_TRUE(ClosedWithin(&client, kWithin));
}

TEST_F(Limits, HttpRequestTrickledPastTheRequestTimeoutIsCutOff) {
  ServerProcess server(folder_.path(), {"--request-timeout", kShort});
  ASSERT_TRUE(server.started());
  Client client(server.httpPort());
  Trickle(&client, "GET /api/lookup?q=apple HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " +
                       std::string(200, 's') + "\r\n\r\n");
  std::string received;
  EXPECT_TRUE(ClosedWithin(&client, kWithin, &received));
  EXPECT_EQ(received.find("200 OK"), std::string::npos);
}

TEST_F(Limits, ConnectionsOverTheCapAreRefusedCleanly) {
  ServerProcess server(folder_.path(), {"--max-connections", "2"});
  ASSERT_TRUE(server.started());
  auto first = std::make_unique<Client>(server.dictPort());
  Client second(server.httpPort());
  EXPECT_TRUE(first->ReadLine().starts_with("220 "));
  // The HTTP connection counts once the server has taken it.
  second.Send("GET /api/lookup?q=apple HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_EQ(ReadHttpReply(&second).status, 200u);

  Client dict(server.dictPort());
  std::string refusal;
  EXPECT_TRUE(ClosedWithin(&dict, kWithin, &refusal));
  EXPECT_TRUE(refusal.starts_with("420 ")) << refusal;

  Client http(server.httpPort());
  http.Send("GET /api/lookup?q=apple HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  const HttpReply busy = ReadHttpReply(&http);
  EXPECT_EQ(busy.status, 503u);
  EXPECT_EQ(busy.header("content-type"), "application/json; charset=utf-8");
  EXPECT_NE(busy.body.find("too many connections"), std::string::npos);
  EXPECT_FALSE(busy.header("retry-after").empty());

  // A place that is given back can be taken again. The client closes its
  // end too, as clients do: until then the server drains what it might
  // still send, for a grace of a second, and the place stays taken.
  first->Send("QUIT\r\n");
  EXPECT_TRUE(ClosedWithin(first.get(), kWithin));
  first.reset();
  bool served = false;
  for (int attempt = 0; attempt < 50 && !served; ++attempt) {
    Client again(server.dictPort());
    served = again.ReadLine().starts_with("220 ");
    if (!served) std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_TRUE(served);
}

// Sets this process's soft descriptor limit for as long as it lives; the
// server started meanwhile inherits it, as from a shell's ulimit -n.
class SoftLimit {
 public:
  explicit SoftLimit(rlim_t soft) {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = soft;
    setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~SoftLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }
  rlim_t hard() const { return saved_.rlim_max; }

 private:
  rlimit saved_{};
};

// The usual soft limit of 1024 and the default cap of 1000, with the
// default engines holding their files: every client up to the cap is
// served, and the next ones are refused at once rather than left in the
// listen queue.
TEST_F(Limits, TheCapHoldsUnderTheUsualSoftLimit) {
  constexpr rlim_t kUsualSoftLimit = 1024;
  constexpr size_t kCap = 1000;
  constexpr size_t kRoomForTheClients = 2 * kCap + kUsualSoftLimit;
  std::unique_ptr<ServerProcess> server;
  {
    const SoftLimit usual(kUsualSoftLimit);
    if (usual.hard() != RLIM_INFINITY && usual.hard() < kRoomForTheClients) {
      GTEST_SKIP() << "the hard descriptor limit leaves no room for " << kCap << " clients";
    }
    server = std::make_unique<ServerProcess>(folder_.path());
  }
  ASSERT_TRUE(server->started());
  std::vector<std::unique_ptr<Client>> clients;
  for (size_t i = 0; i < kCap; ++i) {
    clients.push_back(std::make_unique<Client>(server->dictPort()));
    ASSERT_TRUE(clients.back()->ReadLine().starts_with("220 ")) << "client " << i << " had no banner";
  }
  for (int i = 0; i < 3; ++i) {
    Client dict(server->dictPort());
    std::string refusal;
    EXPECT_TRUE(ClosedWithin(&dict, kWithin, &refusal));
    EXPECT_TRUE(refusal.starts_with("420 ")) << refusal;
    Client http(server->httpPort());
    http.Send("GET /api/lookup?q=apple HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(ReadHttpReply(&http, false, kWithin).status, 503u);
  }
}

// A hard limit that cannot fit the cap beside what the server holds stops
// it at start, saying what it needs; a cap that fits starts.
TEST_F(Limits, AHardLimitTooSmallForTheCapIsRefusedAtStart) {
  const auto argv = [this](const char* cap) {
    return std::vector<std::string>{"/bin/sh", "-c", "ulimit -n 1024 && exec \"$0\" \"$@\"", ServerProgram(),
                                    "--dict", folder_.path(), "--dict-listen", "127.0.0.1:0", "--http-listen",
                                    "127.0.0.1:0", "--max-connections", cap};
  };
  // 900 fitted the old reckoning (the cap and 64), not what the engines hold.
  for (const char* cap : {"1000", "900"}) {
    ChildProcess server(argv(cap));
    // Bounded: a server that starts after all is stopped.
    if (!server.WaitForError("file descriptors", 20)) server.Signal(SIGTERM);
    const Finished refused = server.Wait();
    EXPECT_EQ(refused.status, 2) << cap;
    EXPECT_NE(refused.err.find("file descriptors"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("the hard limit is 1024"), std::string::npos) << refused.err;
  }
  ChildProcess fits(argv("500"));
  EXPECT_TRUE(fits.WaitForOutput("HTTP on ", 20));
  fits.Signal(SIGTERM);
  EXPECT_EQ(fits.Wait().status, 0);
}

// Every connection the cap allows held open, a reload still finds the
// descriptors to hold a new load beside the one that answers: the soft
// limit was raised for both, not only for what was held at start.
TEST_F(Limits, AReloadFindsRoomWithEveryConnectionOfTheCapOpen) {
  // Below what the cap needs, so that the server raises it to just that.
  constexpr rlim_t kSoftLimit = 256;
  constexpr size_t kCap = 300;
  constexpr rlim_t kRoomForTheClients = 2 * kCap + 2 * kSoftLimit;
  // Engines enough that their files outnumber the spare descriptors.
  constexpr char kEngines[] = "8";
  std::unique_ptr<ServerProcess> server;
  {
    const SoftLimit low(kSoftLimit);
    if (low.hard() != RLIM_INFINITY && low.hard() < kRoomForTheClients) {
      GTEST_SKIP() << "the hard descriptor limit leaves no room for " << kCap << " clients";
    }
    server = std::make_unique<ServerProcess>(
        folder_.path(), std::vector<std::string>{"--max-connections", std::to_string(kCap), "--engines", kEngines,
                                                 "--threads", kEngines});
  }
  ASSERT_TRUE(server->started());
  std::vector<std::unique_ptr<Client>> clients;
  for (size_t i = 0; i < kCap; ++i) {
    clients.push_back(std::make_unique<Client>(server->dictPort()));
    ASSERT_TRUE(clients.back()->ReadLine().starts_with("220 ")) << "client " << i << " had no banner";
  }
  server->child().Signal(SIGHUP);
  EXPECT_TRUE(server->child().WaitForError("reloaded the dictionary", 20));
  clients.front()->Send("DEFINE * apple\r\n");
  EXPECT_TRUE(clients.front()->ReadLine().starts_with("150 "));
  clients.clear();
  server->child().Signal(SIGTERM);
  const Finished run = server->child().Wait();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("not reloaded"), std::string::npos) << run.err;
}

TEST_F(Limits, OutOfDescriptorsTheListenerWaitsRatherThanSpins) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' runtime opens a pipe to test memory it reports on, so a
  // server left without descriptors stops on errors of the runtime's own.
  GTEST_SKIP() << "a sanitized server needs descriptors of its own";
#endif
  ServerProcess server(folder_.path(), {"--http-listen", "off"});
  ASSERT_TRUE(server.started());
  const pid_t pid = server.child().pid();
  rlimit wide{};
  ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, nullptr, &wide), 0);
  // No descriptor left: every accept fails while this lasts.
  const auto open = std::distance(std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"),
                                  std::filesystem::directory_iterator());
  rlimit none = wide;
  none.rlim_cur = static_cast<rlim_t>(open);
  ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, &none, nullptr), 0);

  Client waiting(server.dictPort());
  ASSERT_TRUE(waiting.connected());
  const long before = CpuTicks(pid);
  std::this_thread::sleep_for(milliseconds(1000));
  const long used = CpuTicks(pid) - before;
  // A listener retrying at once burns the whole second; resting between
  // tries costs next to nothing.
  EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 4) << "CPU ticks in one second: " << used;

  // Once descriptors are back, the client that waited is served.
  ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, &wide, nullptr), 0);
  EXPECT_TRUE(waiting.ReadLine().starts_with("220 "));
}

TEST_F(Limits, AClientThatDoesNotReadIsDroppedWithoutHoldingOthers) {
  ServerProcess server(folder_.path(), {"--request-timeout", "1"});
  ASSERT_TRUE(server.started());
  Client greedy(server.dictPort());
  std::string commands;
  for (int i = 0; i < 20000; ++i) commands += "DEFINE * take\r\n";
  // Sent from another thread: the socket buffers fill, and the server stops
  // reading from it.
  std::thread sender([&] { greedy.Send(commands); });
  for (int i = 0; i < 20; ++i) {
    const HttpReply reply = HttpGet(server.httpPort(), "/api/lookup?q=coat");
    EXPECT_EQ(reply.status, 200u);
  }
  sender.join();
  Client other(server.dictPort());
  EXPECT_TRUE(other.ReadLine().starts_with("220 "));
}

TEST_F(Limits, MalformedInputOfEveryKindLeavesTheServerAnswering) {
  ServerProcess server(folder_.path(), {"--request-timeout", "0.5"});
  ASSERT_TRUE(server.started());
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> byte(0, 255), length(1, 3000);
  const std::string seeds[] = {"DEFINE * \"", "MATCH * prefix ", "GET /api/lookup?q=",
                               "GET /api/list?word=a&half=", "\r\n\r\n", "%", "\xE4\xB8"};
  for (int round = 0; round < 60; ++round) {
    std::string junk = seeds[static_cast<size_t>(round) % std::size(seeds)];
    const int n = length(random);
    for (int i = 0; i < n; ++i) junk += static_cast<char>(byte(random));
    Client client(round % 2 == 0 ? server.dictPort() : server.httpPort());
    client.Send(junk + "\r\n\r\n");
    bool closed = false;
    client.ReadToClose(0.05, &closed);
  }
  EXPECT_EQ(HttpGet(server.httpPort(), "/api/lookup?q=coat").status, 200u);
  Client dict(server.dictPort());
  dict.ReadLine();
  dict.Send("DEFINE * coat\r\n");
  EXPECT_TRUE(ReadDictAnswer(&dict).starts_with("150 "));
}

}  // namespace
}  // namespace vokadic::test

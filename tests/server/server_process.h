// vokadic-server run as a child process on 127.0.0.1, with the ports the
// system gave it, and blocking clients of both protocols for the tests.
#ifndef VOKADIC_TESTS_SERVER_SERVER_PROCESS_H_
#define VOKADIC_TESTS_SERVER_SERVER_PROCESS_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "tool_fixture.h"

namespace vokadic::test {

std::string ServerProgram();

// SmallDictionary() and a few entries the server's answers must handle:
// an entry text with lines that begin with ".", a word with a phrase
// whose gloss holds a tab, and more headwords under "a" and "t".
writer::Dictionary ServerDictionary();

class ServerProcess {
 public:
  // Starts the server on `dictionary` with both protocols on port 0 and
  // `args` after them; waits until it says where it listens.
  explicit ServerProcess(const std::string& dictionary, const std::vector<std::string>& args = {},
                         const std::vector<std::string>& environment = {});
  uint16_t dictPort() const { return dictPort_; }
  uint16_t httpPort() const { return httpPort_; }
  bool started() const { return started_; }
  ChildProcess& child() { return *child_; }

 private:
  std::unique_ptr<ChildProcess> child_;
  uint16_t dictPort_ = 0, httpPort_ = 0;
  bool started_ = false;
};

// One server on ServerDictionary() for every test of a suite, started
// with `Options::Args()`.
template <class Options>
class SharedServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new DictionaryFolder(ServerDictionary());
    server_ = new ServerProcess(folder_->path(), Options::Args());
  }
  static void TearDownTestSuite() {
    delete server_;
    delete folder_;
    server_ = nullptr;
    folder_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(server_->started()); }

  static inline DictionaryFolder* folder_ = nullptr;
  static inline ServerProcess* server_ = nullptr;
};

struct DictOnly {
  static std::vector<std::string> Args() { return {"--http-listen", "off"}; }
};
struct HttpOnly {
  static std::vector<std::string> Args() { return {"--dict-listen", "off"}; }
};

// A blocking TCP client of 127.0.0.1 whose reads give up after a time.
class Client {
 public:
  // `receiveBuffer`, when not 0, sets the socket's receive buffer (before
  // it connects, so the window is small from the start): the server's
  // answers then wait in its own buffers while the client does not read.
  explicit Client(uint16_t port, int receiveBuffer = 0);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool connected() const { return fd_ >= 0; }
  void Send(const std::string& bytes);
  // Reads until what was received holds `marker`; returns everything up to
  // and including it (the rest stays for the next read). Empty on timeout
  // or close.
  std::string ReadUntil(const std::string& marker, double seconds = 5);
  // One CRLF line, its CRLF included.
  std::string ReadLine(double seconds = 5) { return ReadUntil("\r\n", seconds); }
  // Everything until the server closes; `closed` says whether it did in time.
  std::string ReadToClose(double seconds, bool* closed);
  // Receives once, waiting at most `milliseconds`; false on close or error.
  bool Receive(int milliseconds);
  // What was received and not yet taken.
  std::string& received() { return received_; }
  // Whether the connection ended in a reset rather than a close, which
  // throws away what the server had sent and the client not yet read.
  bool reset() const { return reset_; }

 private:

  int fd_ = -1;
  bool eof_ = false;
  bool reset_ = false;
  std::string received_;
};

// One DICT answer: the status lines and text up to a final status line
// (the first line whose code is not 1xx, or a 1xx status followed by its
// text and then 250).
std::string ReadDictAnswer(Client* client, double seconds = 5);

struct HttpReply {
  unsigned status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  bool complete = false;
  // A header's value, or empty.
  std::string header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

// Parses one response from the start of `bytes` (with no body for a
// HEAD); `used` receives how many bytes it took.
HttpReply ParseHttpReply(const std::string& bytes, bool head = false, size_t* used = nullptr);
// Sends one GET (or `method`) of `target` on a new connection and reads its
// answer, the connection closed after it.
HttpReply HttpGet(uint16_t port, const std::string& target, const std::string& method = "GET",
                  const std::string& extraHeaders = "");
// Reads one response from a connection kept alive.
HttpReply ReadHttpReply(Client* client, bool head = false, double seconds = 5);

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_SERVER_SERVER_PROCESS_H_

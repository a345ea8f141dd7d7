#include "server_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <regex>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <gtest/gtest.h>

#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;

constexpr double kStartSeconds = 20;
constexpr size_t kChunk = 65536;
constexpr int kInfoClass = 100;
constexpr int kCodeDigits = 3;
// 150 announces the 151s that follow; it has no text of its own.
constexpr int kDefinitionsFollow = 150;

using Clock = std::chrono::steady_clock;

// Never negative, because poll() takes a negative timeout as "wait for ever". A deadline 250 ms in
// the past gives 0, and so does one less than a millisecond ahead.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Goes through a duration of double so that fractions such as 0.05 seconds survive the conversion
// to clock ticks.
Clock::time_point After(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

std::string ServerProgram() { return VOKADIC_SERVER_PROGRAM; }

writer::Dictionary ServerDictionary() {
  writer::Dictionary d = SmallDictionary();
  d.words.push_back({"dot", Gb(".first line\r\n..second line\r\nthird"), {}});
  d.words.push_back({"table", Gb("n. 桌子"), {}});
  d.words.push_back({"tale", Gb("n. 故事"), {}});
  d.words.push_back({"apricot", Gb("n. 杏"), {}});
  d.phrases.push_back({"take part", Gb("参加")});
  // Longer than any lookup finds (five characters): never offered.
  d.chinese.push_back({Gb("苹果树开花了"), "the apple tree is in flower"});
  writer::DeriveLinks(&d);
  return d;
}

// Returns with started_ unset if the child fails to launch or to announce itself, so callers must
// check started() before using a port.
ServerProcess::ServerProcess(const std::string& dictionary, const std::vector<std::string>& args,
                             const std::vector<std::string>& environment) {
  const auto given = [&args](const char* option) {
    return std::find(args.begin(), args.end(), option) != args.end();
  };
  std::vector<std::string> argv{ServerProgram(), "--dict", dictionary};
  // Port 0 lets the system pick a free one, so servers running side by side do not collide. A
  // listener the caller has configured is left alone.
  for (const char* option : {"--dict-listen", "--http-listen"}) {
    if (!given(option)) argv.insert(argv.end(), {option, "127.0.0.1:0"});
  }
  argv.insert(argv.end(), args.begin(), args.end());
  child_ = std::make_unique<ChildProcess>(argv, environment);
  if (!child_->started()) return;
  // The listeners print their lines in this order, DICT first.
  const auto at = std::find(args.begin(), args.end(), "--http-listen");
  // The value is looked at only if one follows the option, which keeps at[1] inside the vector.
  const bool httpOff = at != args.end() && at + 1 != args.end() && at[1] == "off";
  // Waits for the last line due: with HTTP off no "HTTP on " would ever come, and the wait would
  // run to its limit.
  const char* last = httpOff ? "DICT on " : "HTTP on ";
  if (!child_->WaitForOutput(last, kStartSeconds) ||
      !child_->WaitForOutput("\n", kStartSeconds)) {
    ADD_FAILURE() << "the server did not start: " << child_->Wait().err;
    return;
  }
  const std::string& out = child_->output();
  std::smatch match;
  // A listener that is off prints no address to match, and its port keeps its initial value.
  if (std::regex_search(out, match, std::regex("DICT on 127\\.0\\.0\\.1:(\\d+)"))) {
    dictPort_ = static_cast<uint16_t>(std::stoi(match[1]));
  }
  if (std::regex_search(out, match, std::regex("HTTP on 127\\.0\\.0\\.1:(\\d+)"))) {
    httpPort_ = static_cast<uint16_t>(std::stoi(match[1]));
  }
  started_ = true;
}

Client::Client(uint16_t port, int receiveBuffer) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ >= 0 && receiveBuffer != 0) {
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

Client::~Client() {
  if (fd_ >= 0) close(fd_);
}

void Client::Send(const std::string& bytes) {
  size_t done = 0;
  while (fd_ >= 0 && done < bytes.size()) {
    // Without MSG_NOSIGNAL, writing to a connection the server has closed would kill the test
    // process with SIGPIPE. A send may also take only part of the bytes, hence the loop.
    const ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

bool Client::Receive(int milliseconds) {
  if (fd_ < 0 || eof_) return false;
  pollfd ready{fd_, POLLIN, 0};
  if (poll(&ready, 1, milliseconds) <= 0) return true;
  char chunk[kChunk];
  const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
  if (n <= 0) {
    eof_ = true;
    reset_ = n < 0 && errno == ECONNRESET;
    return false;
  }
  received_.append(chunk, static_cast<size_t>(n));
  return true;
}

// Returns the text up to and including the marker and keeps what follows in the buffer. On timeout
// or close it returns an empty string and leaves the partial text in place.
std::string Client::ReadUntil(const std::string& marker, double seconds) {
  const auto deadline = After(seconds);
  size_t at;
  while ((at = received_.find(marker)) == std::string::npos) {
    if (MillisecondsLeft(deadline) == 0 || !Receive(MillisecondsLeft(deadline))) return {};
  }
  std::string taken = received_.substr(0, at + marker.size());
  received_.erase(0, at + marker.size());
  return taken;
}

// Gathers everything until the server closes or time runs out; *closed tells which of the two it
// was. The buffer is emptied either way.
std::string Client::ReadToClose(double seconds, bool* closed) {
  const auto deadline = After(seconds);
  while (MillisecondsLeft(deadline) > 0 && Receive(MillisecondsLeft(deadline))) {
  }
  *closed = eof_;
  std::string all;
  all.swap(received_);
  return all;
}

// Reads on to a final status of 200 or more. For example, 150 is followed directly by another
// status line, 151 by text up to the lone dot, and 250 ends the answer. The time limit applies to
// each line, not to the whole.
std::string ReadDictAnswer(Client* client, double seconds) {
  std::string answer;
  for (;;) {
    const std::string line = client->ReadLine(seconds);
    // Even a blank line holds its line end, so an empty string can only mean a timeout or a close;
    // what was read so far is returned.
    if (line.empty()) return answer;
    answer += line;
    if (line.size() <= kCodeDigits || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
    const int code = std::stoi(line.substr(0, kCodeDigits));
    // 1xx introduces text that ends in ".", then more status lines follow.
    if (code >= kInfoClass * 2) return answer;
    if (code / kInfoClass != 1 || code == kDefinitionsFollow) continue;
    // Text is read in a loop of its own so that a definition line starting with digits is not
    // taken for a status.
    for (std::string text = client->ReadLine(seconds); !text.empty(); text = client->ReadLine(seconds)) {
      answer += text;
      if (text == ".\r\n") break;
    }
  }
}

// Parses from the first byte at every call, so it can be repeated as more bytes arrive. Until the
// message is whole, the reply has complete false and *used is left untouched.
HttpReply ParseHttpReply(const std::string& bytes, bool head, size_t* used) {
  HttpReply reply;
  http::response_parser<http::string_body> parser;
  // A reply to HEAD may announce a length but carries no body, so the parser must not wait for
  // one.
  parser.skip(head);
  parser.body_limit(std::numeric_limits<std::uint64_t>::max());
  size_t offset = 0;
  beast::error_code error;
  while (!parser.is_done() && offset < bytes.size()) {
    const size_t n = parser.put(boost::asio::buffer(bytes.data() + offset, bytes.size() - offset), error);
    if (error) break;
    offset += n;
    // Guards against looping for ever when the parser takes nothing and reports no error.
    if (n == 0) break;
  }
  if (!parser.is_done()) return reply;
  reply.complete = true;
  reply.status = parser.get().result_int();
  for (const auto& field : parser.get()) {
    std::string name(field.name_string());
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A header that occurs twice keeps its last value.
    reply.headers[name] = std::string(field.value());
  }
  reply.body = parser.get().body();
  if (used != nullptr) *used = offset;
  return reply;
}

HttpReply ReadHttpReply(Client* client, bool head, double seconds) {
  const auto deadline = After(seconds);
  for (;;) {
    size_t used = 0;
    HttpReply reply = ParseHttpReply(client->received(), head, &used);
    if (reply.complete) {
      // Drops just this reply, so that one already received behind it stays for the next call.
      client->received().erase(0, used);
      return reply;
    }
    if (MillisecondsLeft(deadline) == 0 || !client->Receive(MillisecondsLeft(deadline))) {
      // A response without a length ends with the connection.
      return ParseHttpReply(client->received(), head, &used);
    }
  }
}

// Opens a new connection for each request. If it cannot connect, the reply comes back with
// complete false.
HttpReply HttpGet(uint16_t port, const std::string& target, const std::string& method,
                  const std::string& extraHeaders) {
  Client client(port);
  client.Send(method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
              extraHeaders + "\r\n");
  return ReadHttpReply(&client, method == "HEAD");
}

}  // namespace vokadic::test

// Load on vokadic-server from many clients at once, on 127.0.0.1 only,
// bounded in time and in requests; and the same DICT lookups against dictd
// in the same run, over connections held open and with a connection for
// each lookup, the servers taking turns. Writes one JSON object of
// figures (requests per second, latency percentiles, errors, the server's
// resident memory) for scripts/server-load.sh to report.
//
//   server_load --dict DIR --words FILE --server-pid PID --dict-port P
//               --http-port Q [--dictd-port R] [--dictd-nofork-port R2]
//               [--dictd-pid PID] [--dictd-nofork-pid PID]
//               [--clients N] [--slow N]
//               [--seconds S] [--max-requests N] [--out FILE]
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>
#include <boost/asio.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include "text/engine/engine_library.h"
#include "held_dict_client.h"
#include "text/headwords/headword_index.h"
#include "text/engine/request.h"
#include "encoding/gb2312_encoder.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::awaitable;
using asio::use_awaitable;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using json = nlohmann::ordered_json;

constexpr char kLoopback[] = "127.0.0.1";
// The clients run on half the machine's hardware threads unless told,
// the server on the rest: a connection for each lookup costs the client
// about as much CPU as the server, and a client short of threads would
// measure itself.
constexpr int kMaxDriverThreads = 64;
int DefaultDriverThreads() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, kMaxDriverThreads);
}
constexpr double kEngineSeconds = 2;
constexpr double kWarmSeconds = 2;
constexpr uint64_t kWarmRequests = 100000;
// A slow client sends each request a byte at a time, this far apart.
constexpr std::chrono::milliseconds kTrickleGap{20};
constexpr size_t kMaxDictAnswer = 1 << 20;
// A DICT answer is read this much at a time.
constexpr size_t kDictReadBytes = 64 * 1024;
// Room an HTTP client's buffer has from the start: the parser reads as
// much as the buffer has room for, and a buffer grown from its first few
// hundred bytes took a long answer in dozens of reads, each a wait behind
// every other connection of the client's thread.
constexpr size_t kHttpReadBytes = 64 * 1024;
constexpr std::chrono::seconds kGrace{5};
constexpr int kPercent = 100;
constexpr int kDictDefinitions = 150;
constexpr int kDictDefinition = 151;
constexpr int kDictOk = 250;
constexpr int kDictNoMatch = 552;
constexpr int kDictBanner = 220;
constexpr int kDictGoodbye = 221;
// What a connection-per-lookup client says of itself, as the dict command does.
constexpr char kClientCommand[] = "CLIENT server_load\r\n";
constexpr uint16_t kOkStatus = 200;
constexpr uint16_t kNotFoundStatus = 404;
constexpr size_t kDestinationBytes = 512 * 1024;
// Clients of the 64-connection phase (and of its warm-up) and of each DICT
// comparison: the throughput target is held to 64 connections.
constexpr int kComparedClients = 64;
// Connections at most in a connection-per-lookup phase: each leaves a
// socket in TIME_WAIT, and loopback has some 28,000 ports to give.
constexpr uint64_t kMaxSessionsPerPhase = 10000;
constexpr size_t kCheckOutputChunk = 4096;
// What a session's client reads at a time once the server said goodbye.
constexpr size_t kDropBytes = 256;

struct Stats {
  std::vector<uint32_t> microseconds;  // one per answered request
  bool done = false;                   // the client finished
  std::function<void()> finished;      // called when it does
  uint64_t errors = 0;
  std::string firstError;
  uint64_t answerBytes = 0;  // HTTP bodies received

  void Fail(const std::string& why) {
    if (errors++ == 0) firstError = why;
  }
  void Merge(const Stats& other) {
    microseconds.insert(microseconds.end(), other.microseconds.begin(), other.microseconds.end());
    if (errors == 0 && other.errors != 0) firstError = other.firstError;
    errors += other.errors;
    answerBytes += other.answerBytes;
  }
};

// The limits of a phase. Every client has its own copy, but all copies point to the same counter,
// so maxRequests holds for the clients together.
struct Run {
  Clock::time_point end;
  uint64_t maxRequests;
  std::atomic<uint64_t>* sent;
  // Claims one request. The time is tested first, so nothing is claimed after the end. fetch_add
  // returns the count before the addition: with maxRequests 3 the callers that get 0, 1 and 2 go
  // on and the one that gets 3 stops.
  bool Going() const { return Clock::now() < end && sent->fetch_add(1) < maxRequests; }
};

// Makes a quoted DICT string, with a backslash before each quote or backslash inside, so that a
// headword with spaces stays one argument: a"b becomes "a\"b".
std::string DictQuote(const std::string& word) {
  std::string quoted = "\"";
  for (const char c : word) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// Percent-encodes the UTF-8 bytes one by one, leaving letters, digits and the four marks tested
// below: the bytes C3 A9 become %C3%A9 and a space becomes %20.
std::string UrlEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // isalnum needs a value in the unsigned char range, and the shifts below need a byte that is
    // not negative.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

// Microseconds in 32 bits hold about 71 minutes, so a single request must stay below that.
uint32_t Since(Clock::time_point start) {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
}

// Linux does not keep this option set for good, so it is set again before each read. The result is
// ignored, as a failure would only cost time.
void QuickAck(tcp::socket& socket) {
  const int on = 1;
  setsockopt(socket.native_handle(), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
}

// The status code a DICT line begins with ("250 ok"), or 0 when it is not
// a status line.
int StatusCode(std::string_view line) {
  if (line.size() < 4 || line[3] != ' ') return 0;
  return std::atoi(std::string(line.substr(0, 3)).c_str());
}

// Reads one DICT answer to DEFINE: status lines, each 151 followed by its
// text up to a lone "."; done at 250 or 552. Every line already received is
// parsed before the socket is read again: waiting on the socket once per
// line would send a common word's answer (hundreds of lines of related
// phrases) through the client's run queue hundreds of times, behind every
// other connection's turn, and time the client's own queue, not the server.
awaitable<bool> ReadDefineAnswer(tcp::socket& socket, std::string& buffer, std::string* why) {
  bool inText = false;
  size_t at = 0;  // the first byte not yet parsed
  for (;;) {
    const size_t end = buffer.find("\r\n", at);
    if (end == std::string::npos) {
      buffer.erase(0, at);
      at = 0;
      if (buffer.size() >= kMaxDictAnswer) {
        *why = "DICT answer line longer than " + std::to_string(kMaxDictAnswer) + " bytes";
        co_return false;
      }
      // Acknowledge at once: a server that sends its answer in several
      // writes without TCP_NODELAY would otherwise wait for the delayed ACK
      // (40 ms).
      QuickAck(socket);
      const size_t had = buffer.size();
      buffer.resize(had + kDictReadBytes);
      const size_t got = co_await socket.async_read_some(asio::buffer(buffer.data() + had, kDictReadBytes),
                                                         use_awaitable);
      buffer.resize(had + got);
      continue;
    }
    const std::string_view line(buffer.data() + at, end - at);
    at = end + 2;
    if (inText) {
      inText = line != ".";
      continue;
    }
    const int code = StatusCode(line);
    if (code == kDictOk || code == kDictNoMatch) {
      buffer.erase(0, at);
      co_return true;
    }
    if (code == kDictDefinitions) continue;
    if (code == kDictDefinition) {
      inText = true;
      continue;
    }
    *why = "DICT answered: " + std::string(line);
    co_return false;
  }
}

// Reads one status line; true when it carries `code`.
awaitable<bool> ReadStatus(tcp::socket& socket, std::string& buffer, int code, std::string* why) {
  QuickAck(socket);
  const size_t end = co_await asio::async_read_until(
      socket, asio::dynamic_buffer(buffer, kMaxDictAnswer), "\r\n", use_awaitable);
  const std::string line = buffer.substr(0, end - 2);
  buffer.erase(0, end);
  if (StatusCode(line) == code) co_return true;
  *why = "DICT answered: " + line;
  co_return false;
}

awaitable<void> DictClient(uint16_t port, const std::vector<std::string>& words, size_t start,
                           Run run, Stats& stats, bool slow) {
  try {
    tcp::socket socket(co_await asio::this_coro::executor);
    co_await socket.async_connect(tcp::endpoint(asio::ip::make_address(kLoopback), port), use_awaitable);
    socket.set_option(tcp::no_delay(true));
    std::string buffer;
    std::string why;
    if (!co_await ReadStatus(socket, buffer, kDictBanner, &why)) {
      stats.Fail("DICT banner: " + why);
      co_return;
    }
    asio::steady_timer timer(socket.get_executor());
    for (size_t i = start; run.Going(); ++i) {
      const std::string command = "DEFINE * " + DictQuote(words[i % words.size()]) + "\r\n";
      const auto begun = Clock::now();
      if (slow) {
        for (const char c : command) {
          co_await asio::async_write(socket, asio::buffer(&c, 1), use_awaitable);
          timer.expires_after(kTrickleGap);
          co_await timer.async_wait(use_awaitable);
        }
      } else {
        co_await asio::async_write(socket, asio::buffer(command), use_awaitable);
      }
      if (!co_await ReadDefineAnswer(socket, buffer, &why)) {
        stats.Fail(why);
        co_return;
      }
      stats.microseconds.push_back(Since(begun));
    }
    co_await asio::async_write(socket, asio::buffer(std::string("QUIT\r\n")), use_awaitable);
  } catch (const std::exception& e) {
    stats.Fail(std::string("DICT client: ") + e.what());
  }
  stats.done = true;
  stats.finished();
}

// Reads and drops what comes until the peer closes.
awaitable<void> UntilClosed(tcp::socket& socket) {
  std::array<char, kDropBytes> rest;
  boost::system::error_code error;
  while (!error) {
    co_await socket.async_read_some(asio::buffer(rest), asio::redirect_error(use_awaitable, error));
  }
}

// A DICT client the way the dict command is used: a connection for each
// lookup (connect, banner, CLIENT, DEFINE, QUIT), timed from the connect
// to the server's goodbye.
awaitable<void> DictSessionClient(uint16_t port, const std::vector<std::string>& words, size_t start,
                                  Run run, Stats& stats) {
  try {
    const auto executor = co_await asio::this_coro::executor;
    for (size_t i = start; run.Going(); ++i) {
      const auto begun = Clock::now();
      tcp::socket socket(executor);
      co_await socket.async_connect(tcp::endpoint(asio::ip::make_address(kLoopback), port), use_awaitable);
      socket.set_option(tcp::no_delay(true));
      std::string buffer;
      std::string why;
      if (!co_await ReadStatus(socket, buffer, kDictBanner, &why)) {
        stats.Fail(why);
        co_return;
      }
      co_await asio::async_write(socket, asio::buffer(std::string(kClientCommand)), use_awaitable);
      if (!co_await ReadStatus(socket, buffer, kDictOk, &why)) {
        stats.Fail(why);
        co_return;
      }
      const std::string command = "DEFINE * " + DictQuote(words[i % words.size()]) + "\r\n";
      co_await asio::async_write(socket, asio::buffer(command), use_awaitable);
      if (!co_await ReadDefineAnswer(socket, buffer, &why)) {
        stats.Fail(why);
        co_return;
      }
      co_await asio::async_write(socket, asio::buffer(std::string("QUIT\r\n")), use_awaitable);
      if (!co_await ReadStatus(socket, buffer, kDictGoodbye, &why)) {
        stats.Fail(why);
        co_return;
      }
      stats.microseconds.push_back(Since(begun));
      // Then the server's close, before ours: the side that closes first
      // keeps the port in TIME_WAIT for a minute, and a client that closed
      // first left tens of thousands there, which the kernel searched for
      // a free port at every connect (__inet_hash_connect: more of the
      // client's CPU a session than the server spent). Both servers close
      // once they have said goodbye.
      co_await UntilClosed(socket);
    }
  } catch (const std::exception& e) {
    stats.Fail(std::string("DICT session client: ") + e.what());
  }
  stats.done = true;
  stats.finished();
}

awaitable<void> HttpClient(uint16_t port, const std::vector<std::string>& words, size_t start,
                           Run run, Stats& stats, bool slow) {
  try {
    beast::tcp_stream stream(co_await asio::this_coro::executor);
    co_await stream.async_connect(tcp::endpoint(asio::ip::make_address(kLoopback), port), use_awaitable);
    stream.socket().set_option(tcp::no_delay(true));
    beast::flat_buffer buffer;
    buffer.reserve(kHttpReadBytes);
    asio::steady_timer timer(stream.get_executor());
    for (size_t i = start; run.Going(); ++i) {
      const std::string request = "GET /api/lookup?q=" + UrlEncode(words[i % words.size()]) +
                                  "&whole=1&related=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
      const auto begun = Clock::now();
      if (slow) {
        for (const char c : request) {
          co_await asio::async_write(stream, asio::buffer(&c, 1), use_awaitable);
          timer.expires_after(kTrickleGap);
          co_await timer.async_wait(use_awaitable);
        }
      } else {
        co_await asio::async_write(stream, asio::buffer(request), use_awaitable);
      }
      http::response<http::string_body> response;
      co_await http::async_read(stream, buffer, response, use_awaitable);
      const unsigned status = response.result_int();
      if (status != kOkStatus && status != kNotFoundStatus) {
        stats.Fail("HTTP " + std::to_string(status) + ": " + response.body());
        co_return;
      }
      stats.microseconds.push_back(Since(begun));
      stats.answerBytes += response.body().size();
      if (!response.keep_alive()) {
        stats.Fail("HTTP connection not kept alive");
        co_return;
      }
    }
  } catch (const std::exception& e) {
    stats.Fail(std::string("HTTP client: ") + e.what());
  }
  stats.done = true;
  stats.finished();
}

// Threads the clients of every phase run on (--client-threads).
int driverThreads = DefaultDriverThreads();

struct Mix {
  int dict = 0;        // DICT clients of `dictPort`
  int http = 0;        // HTTP clients
  int slow = 0;        // slow clients, half of each protocol
  int sessions = 0;    // DICT clients making a connection for each lookup
  uint16_t dictPort = 0;
  uint16_t httpPort = 0;
};

struct Phase {
  Stats fast, slow;
  Stats dictOnly, httpOnly;  // the fast clients of each protocol
  double seconds = 0;
};

Phase RunPhase(const Mix& mix, const std::vector<std::string>& words, double seconds,
               uint64_t maxRequests) {
  std::atomic<uint64_t> sent{0};
  const Run run{Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(seconds)),
                maxRequests, &sent};
  const int clients = mix.dict + mix.http + mix.slow + mix.sessions;
  std::vector<Stats> stats(static_cast<size_t>(clients));
  // An io_context for each thread, its clients its own: threads sharing
  // one took turns at its lock and woke each other for every completion,
  // and a connection for each lookup cost the client more than the server.
  const auto contexts = static_cast<size_t>(std::clamp(clients, 1, driverThreads));
  std::vector<std::unique_ptr<asio::io_context>> ios;
  std::vector<std::unique_ptr<asio::steady_timer>> deadlines;
  for (size_t i = 0; i < contexts; ++i) {
    ios.push_back(std::make_unique<asio::io_context>(1));
    // A phase ends at its time, the last answers a little after; whatever
    // is still waiting then is stopped and counted as an error.
    deadlines.push_back(std::make_unique<asio::steady_timer>(*ios[i], run.end + kGrace));
    deadlines[i]->async_wait([io = ios[i].get()](boost::system::error_code error) {
      if (!error) io->stop();
    });
  }
  std::atomic<int> remaining{clients};
  for (Stats& client : stats) {
    client.finished = [&remaining, &ios, &deadlines] {
      if (--remaining != 0) return;
      for (size_t i = 0; i < ios.size(); ++i) {
        asio::post(*ios[i], [timer = deadlines[i].get()] { timer->cancel(); });
      }
    };
  }
  // Each client starts at its own place in the list.
  const size_t stride = words.size() / static_cast<size_t>(std::max(clients, 1)) + 1;
  int n = 0;
  const auto io = [&ios](int client) -> asio::io_context& { return *ios[static_cast<size_t>(client) % ios.size()]; };
  for (int i = 0; i < mix.dict; ++i, ++n) {
    asio::co_spawn(io(n), DictClient(mix.dictPort, words, n * stride, run, stats[n], false), asio::detached);
  }
  for (int i = 0; i < mix.http; ++i, ++n) {
    asio::co_spawn(io(n), HttpClient(mix.httpPort, words, n * stride, run, stats[n], false), asio::detached);
  }
  for (int i = 0; i < mix.slow; ++i, ++n) {
    if (i % 2 == 0 && mix.dictPort != 0) {
      asio::co_spawn(io(n), DictClient(mix.dictPort, words, n * stride, run, stats[n], true), asio::detached);
    } else {
      asio::co_spawn(io(n), HttpClient(mix.httpPort, words, n * stride, run, stats[n], true), asio::detached);
    }
  }
  for (int i = 0; i < mix.sessions; ++i, ++n) {
    asio::co_spawn(io(n), DictSessionClient(mix.dictPort, words, n * stride, run, stats[n]), asio::detached);
  }
  const auto begun = Clock::now();
  std::vector<std::thread> threads;
  for (size_t t = 1; t < ios.size(); ++t) threads.emplace_back([context = ios[t].get()] { context->run(); });
  ios[0]->run();
  for (std::thread& t : threads) t.join();
  Phase phase;
  phase.seconds = std::chrono::duration<double>(Clock::now() - begun).count();
  for (int i = 0; i < clients; ++i) {
    Stats& client = stats[static_cast<size_t>(i)];
    if (!client.done) client.Fail("did not finish within the phase and its grace");
    const bool slowOne = i >= mix.dict + mix.http && i < mix.dict + mix.http + mix.slow;
    (slowOne ? phase.slow : phase.fast).Merge(client);
    if (i < mix.dict) {
      phase.dictOnly.Merge(client);
    } else if (i < mix.dict + mix.http) {
      phase.httpOnly.Merge(client);
    }
  }
  return phase;
}

// Takes a copy because nth_element reorders it. With 200 values and a share of 0.5 the index is
// 100, the 101st smallest; the min keeps a share of 1 inside the vector. Microseconds become
// milliseconds, 1500 giving 1.5.
double Percentile(std::vector<uint32_t> values, double share) {
  if (values.empty()) return 0;
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * values.size()));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at] / 1000.0;
}

// Requests and rate count answered requests only; errors stand beside them.
json Figures(const Stats& stats, double seconds) {
  return {{"requests", stats.microseconds.size()},
          {"per_second", stats.microseconds.size() / seconds},
          {"p50_ms", Percentile(stats.microseconds, 0.50)},
          {"p99_ms", Percentile(stats.microseconds, 0.99)},
          {"errors", stats.errors},
          {"first_error", stats.firstError}};
}

// The process's memory in KiB: resident (every page it maps, a page of a
// file mapped by several engines counted once for each) and proportional
// (each page divided among those mapping it, which is what it costs).
struct Memory {
  long resident = -1;
  long proportional = -1;
};

Memory MemoryOf(int pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  Memory memory;
  for (std::string line; std::getline(rollup, line);) {
    if (line.rfind("Rss:", 0) == 0) memory.resident = std::stol(line.substr(4));
    if (line.rfind("Pss:", 0) == 0) memory.proportional = std::stol(line.substr(4));
  }
  return memory;
}

// The fields of /proc/PID/stat from the state on (field 3), or none when
// the process is gone.
std::vector<std::string> StatFields(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t name = text.rfind(')');  // the name may hold spaces and parentheses
  std::vector<std::string> fields;
  if (name == std::string::npos) return fields;
  std::istringstream in(text.substr(name + 2));
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

constexpr size_t kStatFirst = 3;  // the state, the first field after the name
constexpr size_t kStatParent = 4;
constexpr size_t kStatUser = 14, kStatSystem = 15;
constexpr size_t kStatChildrenUser = 16, kStatChildrenSystem = 17;

// User and system CPU time the process has used, in microseconds, with
// that of its children it has waited for: dictd's forking form answers in
// children, whose time reaches the parent when they end.
double CpuMicroseconds(int pid) {
  const std::vector<std::string> fields = StatFields(pid);
  if (fields.size() <= kStatChildrenSystem - kStatFirst) return 0;
  double ticks = 0;
  for (size_t i : {kStatUser, kStatSystem, kStatChildrenUser, kStatChildrenSystem}) {
    ticks += std::stod(fields[i - kStatFirst]);
  }
  return ticks * 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Whether any process has `pid` for its parent.
bool HasChildren(int pid) {
  const std::string parent = std::to_string(pid);
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    const std::vector<std::string> fields = StatFields(std::stoi(name));
    if (fields.size() > kStatParent - kStatFirst && fields[kStatParent - kStatFirst] == parent) return true;
  }
  return false;
}

// A forking server's children end once their clients have closed; until
// the parent has waited for them their time is not its own.
constexpr std::chrono::milliseconds kChildrenSettle{2000};
constexpr std::chrono::milliseconds kChildrenPoll{20};

double CpuMicrosecondsOnceChildrenEnd(int pid) {
  const auto until = Clock::now() + kChildrenSettle;
  while (HasChildren(pid) && Clock::now() < until) std::this_thread::sleep_for(kChildrenPoll);
  return CpuMicroseconds(pid);
}

// This process's own CPU time (every client thread), in microseconds.
double OwnCpuMicroseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto us = [](const timeval& t) { return t.tv_sec * 1e6 + static_cast<double>(t.tv_usec); };
  return us(usage.ru_utime) + us(usage.ru_stime);
}

// Lookups per second on one thread, for `seconds`, through `session`.
double SessionRate(vokadic::text::Session* session, const std::vector<std::string>& words) {
  vokadic::text::Options options;
  options.whole = true;
  options.related = true;
  const auto begun = Clock::now();
  const auto until = begun + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(kEngineSeconds));
  uint64_t calls = 0;
  while (Clock::now() < until) {
    session->Run(vokadic::text::Mode::kLookup, options, words[calls++ % words.size()]);
  }
  return calls / std::chrono::duration<double>(Clock::now() - begun).count();
}

// Bare SearchWords calls on one thread, for kEngineSeconds, on text
// already in GB2312.
double BareRate(vokadic::text::SearchFunction search, const std::vector<std::string>& sources,
                uint32_t flags) {
  std::vector<char> destination(kDestinationBytes);
  char source[vokadic::text::kMaxSourceBytes + 1];
  const auto begun = Clock::now();
  const auto until = begun + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(kEngineSeconds));
  uint64_t calls = 0;
  while (Clock::now() < until) {
    const std::string& s = sources[calls++ % sources.size()];
    std::memcpy(source, s.c_str(), s.size() + 1);
    search(source, destination.data(), static_cast<int32_t>(destination.size()), 0, flags);
  }
  return calls / std::chrono::duration<double>(Clock::now() - begun).count();
}

// The engine alone on one thread, on the lookups DEFINE makes (the whole
// text, related phrases): through a Session without suggestions and
// through one with them, as a host on one thread makes them; as bare
// SearchWords calls on text already in GB2312, the rate the server is held
// to; and the same bare calls once the process has a second thread, idle,
// as the server always has: from then on the C library takes its locks and
// allocates with atomic operations rather than the plain stores of a
// process with one thread, which shows whether the engine still pays for
// either.
json EngineRates(const std::string& folder, const std::vector<std::string>& words) {
  vokadic::text::EngineStack engines;
  std::string error;
  if (!engines.Open({folder}, &error)) throw std::runtime_error(error);
  vokadic::text::LazyHeadwordIndex headwords(engines.folders());
  std::string ignored;
  headwords.Get(&ignored);
  vokadic::text::Session plain(engines.searches(), nullptr);
  vokadic::text::Session suggesting(engines.searches(), &headwords);
  vokadic::text::Options options;
  options.whole = true;
  options.related = true;
  const double plainRate = SessionRate(&plain, words);
  const double sessionRate = SessionRate(&suggesting, words);

  vokadic::encoding::Gb2312Encoder encoder;
  std::vector<std::string> sources;
  for (const std::string& word : words) {
    std::string gb, why;
    if (encoder.Encode(word, &gb, &why) && gb.size() <= vokadic::text::kMaxSourceBytes) {
      sources.push_back(gb);
    }
  }
  const auto search = engines.searches().front();
  const uint32_t flags = vokadic::text::Session::Flags(vokadic::text::Mode::kLookup, options);
  const double rawRate = BareRate(search, sources, flags);
  std::mutex idle;
  idle.lock();
  std::thread second([&idle] { std::lock_guard<std::mutex> wait(idle); });
  const double threadedRate = BareRate(search, sources, flags);
  idle.unlock();
  second.join();
  return {{"search_words_per_second", rawRate},
          {"search_words_threaded_per_second", threadedRate},
          {"session_per_second", plainRate},
          {"session_with_suggestions_per_second", sessionRate}};
}

// Runs the second client on `port` and returns the JSON object it
// prints; an object with one error when it printed none.
json RunCheckClient(const std::string& program, uint16_t port, int pid, const std::string& wordsFile,
                    int connections, double seconds) {
  const std::string command = program + " --port " + std::to_string(port) + " --pid " + std::to_string(pid) +
                              " --words '" + wordsFile + "' --connections " + std::to_string(connections) +
                              " --seconds " + std::to_string(seconds);
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[kCheckOutputChunk];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    pclose(pipe);
  }
  json figures = json::parse(out, nullptr, false);
  if (!figures.is_object()) figures = {{"errors", 1}, {"requests", 0}, {"first_error", "no figures: " + out}};
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Load on vokadic-server (and dictd) over 127.0.0.1"};
  std::string dictionary, wordsFile, out;
  int serverPid = 0, dictdPid = 0, dictdNoforkPid = 0, clients = 500, slow = 20;
  uint16_t dictPort = 0, httpPort = 0, dictdPort = 0, dictdNoforkPort = 0;
  double seconds = 10;
  uint64_t maxRequests = 5'000'000;
  int rounds = 2;
  std::string checkClient;
  app.add_option("--dict", dictionary, "the dictionary folder the server serves")->required();
  app.add_option("--words", wordsFile, "the lookups, one a line (UTF-8)")->required();
  app.add_option("--server-pid", serverPid, "vokadic-server's process id")->required();
  app.add_option("--dict-port", dictPort)->required();
  app.add_option("--http-port", httpPort)->required();
  app.add_option("--dictd-port", dictdPort, "dictd on the same dictionary (0: none)");
  app.add_option("--dictd-nofork-port", dictdNoforkPort,
                 "dictd on the same dictionary, answering in one process (0: none)");
  app.add_option("--dictd-pid", dictdPid, "the forking dictd's process id, for its CPU time (0: not read)");
  app.add_option("--dictd-nofork-pid", dictdNoforkPid, "the one-process dictd's id (0: not read)");
  app.add_option("--clients", clients, "clients of the wide phase, half DICT, half HTTP");
  app.add_option("--slow", slow, "slow clients trickling their requests in the wide phase");
  app.add_option("--seconds", seconds, "length of each phase");
  app.add_option("--max-requests", maxRequests, "requests at most per phase");
  app.add_option("--client-threads", driverThreads, "threads the clients run on")
      ->capture_default_str()
      ->check(CLI::Range(1, kMaxDriverThreads));
  app.add_option("--rounds", rounds, "rounds of the DICT comparison, the servers taking turns");
  app.add_option("--check-client", checkClient,
                 "a second DICT client (bench/dict_load_check.c) run beside each held-open round");
  app.add_option("--out", out, "where the JSON goes (default: standard output)");
  CLI11_PARSE(app, argc, argv);

  std::vector<std::string> words;
  {
    std::ifstream in(wordsFile);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) words.push_back(line);
    }
  }
  if (words.empty()) {
    std::fprintf(stderr, "server_load: no words in %s\n", wordsFile.c_str());
    return 2;
  }

  json report;
  report["words"] = words.size();
  report["seconds_per_phase"] = seconds;
  report["engine"] = EngineRates(dictionary, words);

  // Warm the server (its headword index is read on the first miss), over
  // as many connections as the next phase so that every network thread,
  // and the engine it holds, has answered before memory is first read.
  RunPhase({.dict = kComparedClients / 2, .http = kComparedClients / 2, .dictPort = dictPort,
            .httpPort = httpPort},
           words, kWarmSeconds, kWarmRequests);
  const Memory before = MemoryOf(serverPid);

  json phases = json::object();
  const double cpuBefore = CpuMicroseconds(serverPid);
  const Phase narrow = RunPhase({.dict = kComparedClients / 2, .http = kComparedClients / 2,
                                 .dictPort = dictPort, .httpPort = httpPort},
                                words, seconds, maxRequests);
  phases["64_connections"] = Figures(narrow.fast, narrow.seconds);
  // The server's own CPU time for each request answered, all its threads.
  phases["64_connections"]["cpu_us_per_request"] =
      (CpuMicroseconds(serverPid) - cpuBefore) / static_cast<double>(std::max<size_t>(1, narrow.fast.microseconds.size()));
  const Memory middle = MemoryOf(serverPid);

  // HTTP alone over 64 connections: the server's CPU for each lookup with
  // its related phrases (the default page of them).
  {
    const double serverBefore = CpuMicroseconds(serverPid);
    const double ownBefore = OwnCpuMicroseconds();
    const Phase http = RunPhase({.http = kComparedClients, .httpPort = httpPort}, words, seconds / 2, maxRequests);
    const double answered = static_cast<double>(std::max<size_t>(1, http.fast.microseconds.size()));
    phases["http_64"] = Figures(http.fast, http.seconds);
    phases["http_64"]["clients"] = kComparedClients;
    phases["http_64"]["cpu_us_per_request"] = (CpuMicroseconds(serverPid) - serverBefore) / answered;
    phases["http_64"]["client_cpu_us_per_request"] = (OwnCpuMicroseconds() - ownBefore) / answered;
    phases["http_64"]["answer_bytes"] = http.fast.answerBytes / answered;
  }

  const Phase wide = RunPhase({.dict = clients / 2, .http = clients - clients / 2, .slow = slow,
                               .dictPort = dictPort, .httpPort = httpPort},
                              words, seconds, maxRequests);
  phases["wide"] = Figures(wide.fast, wide.seconds);
  // The same by protocol: a tail of one alone shows here.
  phases["wide_dict"] = Figures(wide.dictOnly, wide.seconds);
  phases["wide_dict"]["clients"] = clients / 2;
  phases["wide_http"] = Figures(wide.httpOnly, wide.seconds);
  phases["wide_http"]["clients"] = clients - clients / 2;
  phases["wide"]["clients"] = clients;
  phases["slow"] = Figures(wide.slow, wide.seconds);
  phases["slow"]["clients"] = slow;
  report["phases"] = phases;

  // DICT alone, the same lookups, vokadic-server and each form of dictd in
  // turns: 64 connections held open, then 64 clients making a connection for
  // each lookup as the dict command does (fewer lookups: every connection
  // leaves a socket waiting out its close).
  struct Compared {
    std::string name;
    uint16_t port;
    int pid;  // 0: its CPU time is not read
  };
  std::vector<Compared> servers = {{"vokadic", dictPort, serverPid}};
  if (dictdPort != 0) servers.push_back({"dictd", dictdPort, dictdPid});
  if (dictdNoforkPort != 0) servers.push_back({"dictd_nofork", dictdNoforkPort, dictdNoforkPid});
  if (servers.size() > 1) {
    const auto compare = [&](const Mix& base, uint64_t most) {
      std::vector<Stats> stats(servers.size());
      std::vector<double> spent(servers.size()), serverCpu(servers.size()), clientCpu(servers.size());
      // Each round's figures too, for their medians.
      std::vector<json> byRound(servers.size(), json::array());
      for (int round = 0; round < rounds; ++round) {
        // A B C, then C B A: no server always runs first or after another.
        for (size_t turn = 0; turn < servers.size(); ++turn) {
          const size_t s = round % 2 == 0 ? turn : servers.size() - 1 - turn;
          Mix mix = base;
          mix.dictPort = servers[s].port;
          const int pid = servers[s].pid;
          // The second client's turn on the same server, just before or
          // just after this one's (by round), so that both meet the same
          // load from the rest of the machine.
          const bool checked = mix.dict > 0 && !checkClient.empty() && servers[s].name != "dictd_nofork";
          const auto check = [&] {
            report["check"].push_back({{"server", servers[s].name},
                                       {"round", round + 1},
                                       {"figures", RunCheckClient(checkClient, servers[s].port, pid,
                                                                  wordsFile, mix.dict, seconds / 2)}});
          };
          if (checked && round % 2 == 1) check();
          const double cpuBefore = pid != 0 ? CpuMicrosecondsOnceChildrenEnd(pid) : 0;
          const double ownBefore = OwnCpuMicroseconds();
          Phase phase;
          if (mix.dict > 0) {
            // Connections held open: the cheap client, so that what is
            // measured is the server.
            vokadic::bench::HeldResult held = vokadic::bench::RunHeldDict(
                {.port = mix.dictPort, .connections = mix.dict, .threads = driverThreads,
                 .seconds = seconds / 2, .maxRequests = most},
                words);
            phase.fast.microseconds = std::move(held.microseconds);
            phase.fast.errors = held.errors;
            phase.fast.firstError = held.firstError;
            phase.fast.answerBytes = held.answerBytes;
            phase.seconds = held.seconds;
          } else {
            phase = RunPhase(mix, words, seconds / 2, most);
          }
          const double ownSpent = OwnCpuMicroseconds() - ownBefore;
          const double serverSpent = pid != 0 ? CpuMicrosecondsOnceChildrenEnd(pid) - cpuBefore : 0;
          clientCpu[s] += ownSpent;
          serverCpu[s] += serverSpent;
          const double answered = static_cast<double>(std::max<size_t>(1, phase.fast.microseconds.size()));
          json one = {{"round", round + 1},
                      {"per_second", static_cast<double>(phase.fast.microseconds.size()) / std::max(phase.seconds, 1e-9)},
                      {"client_cpu_us_per_request", ownSpent / answered}};
          if (pid != 0) one["cpu_us_per_request"] = serverSpent / answered;
          byRound[s].push_back(std::move(one));
          stats[s].Merge(phase.fast);
          spent[s] += phase.seconds;
          if (checked && round % 2 == 0) check();
        }
      }
      json figures = {{"connections", base.dict + base.sessions}, {"rounds", rounds}};
      for (size_t s = 0; s < servers.size(); ++s) {
        json& f = figures[servers[s].name] = Figures(stats[s], spent[s]);
        const double answered = static_cast<double>(std::max<size_t>(1, stats[s].microseconds.size()));
        if (servers[s].pid != 0) f["cpu_us_per_request"] = serverCpu[s] / answered;
        f["client_cpu_us_per_request"] = clientCpu[s] / answered;
        if (stats[s].answerBytes != 0) f["answer_bytes"] = stats[s].answerBytes / answered;
        f["by_round"] = byRound[s];
      }
      return figures;
    };
    report["dict_comparison"] = compare({.dict = kComparedClients}, maxRequests);
    report["dict_session_comparison"] =
        compare({.sessions = kComparedClients}, std::min(maxRequests, kMaxSessionsPerPhase));
  }
  const Memory after = MemoryOf(serverPid);
  report["rss_kib"] = {{"before", before.resident}, {"after_64", middle.resident}, {"after", after.resident}};
  report["pss_kib"] = {{"before", before.proportional}, {"after_64", middle.proportional},
                       {"after", after.proportional}};

  const double engineRate = report["engine"]["search_words_per_second"].get<double>();
  report["share_of_engine_rate_percent"] =
      kPercent * phases["64_connections"]["per_second"].get<double>() / engineRate;
  const std::string text = report.dump(2);
  if (out.empty()) {
    std::cout << text << "\n";
  } else {
    std::ofstream(out) << text << "\n";
  }
  uint64_t errors = narrow.fast.errors + wide.fast.errors + wide.slow.errors;
  return errors == 0 ? 0 : 1;
}

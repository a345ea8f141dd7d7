#include "held_dict_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <string>
#include <thread>
#include <vector>

namespace vokadic::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kLoopback[] = "127.0.0.1";
constexpr size_t kReadBytes = 256 * 1024;
// Room kept free for a read: with less, what is unparsed moves to the
// front, or the buffer grows.
constexpr size_t kMinRoom = 16 * 1024;
constexpr size_t kMaxAnswerBytes = 4 * 1024 * 1024;
constexpr int kMaxEvents = 64;
constexpr int kPollMilliseconds = 50;
// After the time is up, answers still on their way are waited for this long.
constexpr std::chrono::seconds kGrace{5};
constexpr int kBanner = 220, kDefinitions = 150, kDefinition = 151, kOk = 250, kNoMatch = 552;
constexpr size_t kStatusDigits = 3;

int StatusCode(std::string_view line) {
  if (line.size() <= kStatusDigits || line[kStatusDigits] != ' ') return 0;
  int code = 0;
  for (size_t i = 0; i < kStatusDigits; ++i) {
    if (line[i] < '0' || line[i] > '9') return 0;
    code = code * 10 + (line[i] - '0');
  }
  return code;
}

std::string DictQuote(const std::string& word) {
  std::string quoted = "\"";
  for (const char c : word) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

struct Connection {
  int fd = -1;
  size_t next = 0;          // the next word's place in the list
  // Bytes read: [0, used), from `parsed` on not yet looked at. Allocated
  // once, never filled with zeros before a read.
  std::vector<char> buffer = std::vector<char>(kReadBytes);
  size_t used = 0;
  size_t parsed = 0;
  size_t received = 0;      // bytes of the answer under way
  bool banner = true;       // waiting for the 220
  bool inText = false;      // inside a definition's text
  Clock::time_point sent;
};

struct Shared {
  const std::vector<std::string>* words;
  Clock::time_point end;
  uint64_t maxRequests;
  std::atomic<uint64_t> sent{0};
  bool Going() { return Clock::now() < end && sent.fetch_add(1) < maxRequests; }
};

int Connect(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  inet_pton(AF_INET, kLoopback, &address.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// What the lines read so far say: kOk/kNoMatch when an answer (or the
// banner) is complete, 0 when more is needed, -1 when the server answered
// something else (`why` says what).
int Parse(Connection* c, std::string* why) {
  const std::string_view bytes(c->buffer.data(), c->used);
  for (;;) {
    const size_t end = bytes.find("\r\n", c->parsed);
    if (end == std::string_view::npos) return 0;
    const std::string_view line(bytes.data() + c->parsed, end - c->parsed);
    c->parsed = end + 2;
    if (c->inText) {
      c->inText = line != ".";
      continue;
    }
    const int code = StatusCode(line);
    if (c->banner) {
      if (code != kBanner) break;
      c->banner = false;
      return kOk;
    }
    if (code == kOk || code == kNoMatch) return code;
    if (code == kDefinitions) continue;
    if (code == kDefinition) {
      c->inText = true;
      continue;
    }
    *why = "DICT answered: " + std::string(line);
    return -1;
  }
  *why = "DICT banner: " + std::string(bytes.substr(0, bytes.find("\r\n")));
  return -1;
}

bool SendNext(Connection* c, Shared* shared) {
  if (!shared->Going()) return false;
  const std::vector<std::string>& words = *shared->words;
  const std::string command = "DEFINE * " + DictQuote(words[c->next++ % words.size()]) + "\r\n";
  c->sent = Clock::now();
  return SendAll(c->fd, command);
}

void Loop(std::vector<Connection>* connections, Shared* shared, HeldResult* mine) {
  const int poll = epoll_create1(EPOLL_CLOEXEC);
  size_t open = 0;
  for (size_t i = 0; i < connections->size(); ++i) {
    Connection& c = (*connections)[i];
    if (c.fd < 0) continue;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = i;
    epoll_ctl(poll, EPOLL_CTL_ADD, c.fd, &event);
    ++open;
  }
  const auto fail = [&](Connection* c, const std::string& why) {
    if (mine->errors++ == 0) mine->firstError = why;
    epoll_ctl(poll, EPOLL_CTL_DEL, c->fd, nullptr);
    close(c->fd);
    c->fd = -1;
    --open;
  };
  const auto finish = [&](Connection* c) {
    SendAll(c->fd, "QUIT\r\n");
    epoll_ctl(poll, EPOLL_CTL_DEL, c->fd, nullptr);
    close(c->fd);
    c->fd = -1;
    --open;
  };
  epoll_event events[kMaxEvents];
  while (open > 0) {
    if (Clock::now() > shared->end + kGrace) {
      for (Connection& c : *connections) {
        if (c.fd >= 0) fail(&c, "no answer within the phase and its grace");
      }
      break;
    }
    const int ready = epoll_wait(poll, events, kMaxEvents, kPollMilliseconds);
    for (int e = 0; e < ready; ++e) {
      Connection& c = (*connections)[events[e].data.u64];
      if (c.fd < 0) continue;
      if (c.parsed == c.used) c.parsed = c.used = 0;
      if (c.buffer.size() - c.used < kMinRoom) {
        if (c.parsed > 0) {
          std::memmove(c.buffer.data(), c.buffer.data() + c.parsed, c.used - c.parsed);
          c.used -= c.parsed;
          c.parsed = 0;
        } else if (c.buffer.size() < kMaxAnswerBytes) {
          c.buffer.resize(c.buffer.size() * 2);
        } else {
          fail(&c, "an answer line longer than 4 MiB");
          continue;
        }
      }
      const ssize_t got = recv(c.fd, c.buffer.data() + c.used, c.buffer.size() - c.used, 0);
      if (got <= 0) {
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        fail(&c, got == 0 ? "the server closed the connection" : std::strerror(errno));
        continue;
      }
      c.used += static_cast<size_t>(got);
      c.received += static_cast<size_t>(got);
      const int on = 1;
      setsockopt(c.fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
      std::string why;
      const bool wasBanner = c.banner;
      const int code = Parse(&c, &why);
      if (code == 0) continue;
      if (code < 0) {
        fail(&c, why);
        continue;
      }
      if (!wasBanner) {
        mine->microseconds.push_back(static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - c.sent).count()));
        mine->answerBytes += c.received;
      }
      c.received = 0;
      if (c.parsed < c.used) {
        fail(&c, "bytes after the answer, none asked for");
        continue;
      }
      if (!SendNext(&c, shared)) finish(&c);
    }
  }
  close(poll);
}

}  // namespace

HeldResult RunHeldDict(const HeldLoad& load, const std::vector<std::string>& words) {
  HeldResult result;
  Shared shared;
  shared.words = &words;
  shared.maxRequests = load.maxRequests;
  const int threads = std::clamp(load.threads, 1, std::max(load.connections, 1));
  std::vector<std::vector<Connection>> shares(static_cast<size_t>(threads));
  const size_t stride = words.size() / static_cast<size_t>(std::max(load.connections, 1)) + 1;
  for (int i = 0; i < load.connections; ++i) {
    Connection c;
    c.fd = Connect(load.port);
    c.next = static_cast<size_t>(i) * stride;
    if (c.fd < 0) {
      if (result.errors++ == 0) result.firstError = std::string("connect: ") + std::strerror(errno);
      continue;
    }
    shares[static_cast<size_t>(i % threads)].push_back(std::move(c));
  }
  // The time runs from when every connection is open; each waits for its
  // banner and then sends its first request from its loop.
  const auto begun = Clock::now();
  shared.end = begun + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(load.seconds));
  std::vector<HeldResult> parts(shares.size());
  std::vector<std::thread> running;
  for (size_t t = 0; t < shares.size(); ++t) {
    running.emplace_back([&, t] { Loop(&shares[t], &shared, &parts[t]); });
  }
  for (std::thread& t : running) t.join();
  result.seconds = std::chrono::duration<double>(Clock::now() - begun).count();
  for (HeldResult& part : parts) {
    result.microseconds.insert(result.microseconds.end(), part.microseconds.begin(), part.microseconds.end());
    if (result.errors == 0 && part.errors != 0) result.firstError = part.firstError;
    result.errors += part.errors;
    result.answerBytes += part.answerBytes;
  }
  return result;
}

}  // namespace vokadic::bench

// The DICT load of connections held open, as cheap for the client as it
// can be made so that the figures are the server's: a few threads, each
// an epoll loop over its share of the connections, one request in flight
// on each, answers read in large buffers and parsed where they lie, and
// every read acknowledged at once (TCP_QUICKACK), since a server that
// writes an answer in pieces without TCP_NODELAY would otherwise wait for
// the delayed ACK.
#ifndef VOKADIC_BENCH_HELD_DICT_CLIENT_H_
#define VOKADIC_BENCH_HELD_DICT_CLIENT_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vokadic::bench {

struct HeldLoad {
  uint16_t port = 0;
  int connections = 0;
  int threads = 1;
  double seconds = 0;
  uint64_t maxRequests = 0;
};

struct HeldResult {
  std::vector<uint32_t> microseconds;  // one per answer, send to its 250 or 552
  uint64_t errors = 0;
  std::string firstError;
  uint64_t answerBytes = 0;  // the answers' bytes, status lines included
  double seconds = 0;  // from every connection open to the last answer
};

// Sends `DEFINE * word` for the words in turn (each connection from its
// own place in the list) over `load.connections` connections to
// 127.0.0.1, for `load.seconds` or `load.maxRequests` requests in all.
HeldResult RunHeldDict(const HeldLoad& load, const std::vector<std::string>& words);

}  // namespace vokadic::bench

#endif  // VOKADIC_BENCH_HELD_DICT_CLIENT_H_

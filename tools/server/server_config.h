// What the server is told on its command line: where to listen, and its
// limits.
#ifndef VOKADIC_TOOLS_SERVER_SERVER_CONFIG_H_
#define VOKADIC_TOOLS_SERVER_SERVER_CONFIG_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vokadic::server {

inline constexpr char kLoopback[] = "127.0.0.1";
inline constexpr uint16_t kDictPort = 2628;  // RFC 2229
inline constexpr uint16_t kHttpPort = 8628;
inline constexpr std::string_view kListenOff = "off";
// Each engine costs its own resident tables and held files (docs/engine.md).
inline constexpr int kMaxEngines = 8;

// The engines, and the network threads that hold them, unless told: one
// for each hardware thread, at most kMaxEngines. Under load every thread
// is busy with its own requests (docs/server.md), and each engine costs
// its own resident tables, which --engines trades back.
int DefaultEngines();

struct ListenAddress {
  bool enabled = true;
  std::string host = kLoopback;
  uint16_t port = 0;
};

// "ADDR:PORT", "[v6addr]:PORT", ":PORT" (loopback) or "off". Port 0 asks
// the system for a free one.
bool ParseListenAddress(std::string_view text, ListenAddress* address, std::string* error);

struct ServerConfig {
  ListenAddress dict{true, kLoopback, kDictPort};
  ListenAddress http{true, kLoopback, kHttpPort};
  // Sent as Access-Control-Allow-Origin on API answers when not empty.
  std::string allowOrigin;
  // Names a request's Host may give besides the loopback ones and the
  // HTTP listening address (--allow-host).
  std::vector<std::string> allowedHosts;
  // Open connections, DICT and HTTP together; one more is refused (DICT
  // 420, HTTP 503).
  size_t maxConnections = 1000;
  // A DICT connection with no command for this long is closed.
  std::chrono::milliseconds dictIdleTimeout = std::chrono::minutes(5);
  // An HTTP connection kept alive with no request for this long is closed.
  std::chrono::milliseconds httpIdleTimeout = std::chrono::seconds(30);
  // A command line or request, once begun, must arrive whole within this
  // time, and an answer must be taken by the client within it.
  std::chrono::milliseconds requestTimeout = std::chrono::seconds(10);
  // As many as the engines, each holds one (docs/server.md).
  int networkThreads = DefaultEngines();
  // Engines, each with a state of its own, called from one thread only.
  int engines = DefaultEngines();
};

// The HTTP request's limits: its request line and header fields together,
// and its body (none).
inline constexpr uint32_t kMaxHttpHeaderBytes = 8 * 1024;
inline constexpr uint64_t kMaxHttpBodyBytes = 0;

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_SERVER_CONFIG_H_

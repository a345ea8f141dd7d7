#include "server/server_config.h"

#include <algorithm>
#include <charconv>
#include <thread>

namespace vokadic::server {

int DefaultEngines() {
  // 0 when the system cannot tell.
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxEngines);
}

bool ParseListenAddress(std::string_view text, ListenAddress* address, std::string* error) {
  if (text == kListenOff) {
    address->enabled = false;
    return true;
  }
  // The last colon is the port's: "[::1]:8628" gives "[::1]" and "8628", and the brackets come off
  // below.
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    *error = "expected ADDR:PORT or off, not \"" + std::string(text) + "\"";
    return false;
  }
  std::string_view host = text.substr(0, colon);
  const std::string_view port = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  uint16_t value = 0;
  const auto [end, failure] = std::from_chars(port.data(), port.data() + port.size(), value);
  // "70000" overflows uint16_t and fails, and "80x" leaves end short of the text's end.
  if (port.empty() || failure != std::errc() || end != port.data() + port.size()) {
    *error = "bad port in \"" + std::string(text) + "\"";
    return false;
  }
  address->enabled = true;
  address->host = host.empty() ? kLoopback : std::string(host);
  address->port = value;
  return true;
}

}  // namespace vokadic::server

#include "server/http_head.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace vokadic::server {
namespace {

constexpr unsigned kBadRequest = 400;
constexpr unsigned kMisdirected = 421;
constexpr unsigned kHttp11 = 11;
constexpr std::string_view kWhite = " \t";
constexpr std::string_view kChunked = "chunked";
// The loopback names; an address of 127.0.0.0/8 is loopback as well.
constexpr std::string_view kLoopbackNames[] = {"localhost", "[::1]"};
constexpr uint8_t kLoopbackNet = 127;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhite);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

// Each element of a comma-separated list, trimmed, empty ones left out
// (RFC 9110 §5.6.1).
template <class Each>
void ForEachElement(std::string_view list, Each each) {
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const std::string_view element = Trim(list.substr(0, comma));
    if (!element.empty()) each(element);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
}

bool IsLoopbackAddress(const std::string& name) {
  in_addr address{};
  if (inet_pton(AF_INET, name.c_str(), &address) != 1) return false;
  return reinterpret_cast<const uint8_t*>(&address.s_addr)[0] == kLoopbackNet;
}

HeadRefusal Bad(std::string message) { return {kBadRequest, std::move(message)}; }

}  // namespace

HostNames::HostNames(std::vector<std::string> extra) {
  for (std::string_view name : kLoopbackNames) names_.emplace_back(name);
  for (const std::string& name : extra) names_.push_back(Lower(name));
}

bool HostNames::Allows(std::string_view host) const {
  host = Trim(host);
  std::string_view name = host;
  std::string_view port;
  if (host.starts_with('[')) {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    name = host.substr(0, close + 1);
    port = host.substr(close + 1);
  } else if (const size_t colon = host.rfind(':'); colon != std::string_view::npos) {
    name = host.substr(0, colon);
    port = host.substr(colon);
  }
  if (!port.empty()) {
    // ":" and digits, as a URL writes a port.
    port.remove_prefix(1);
    if (port.empty() || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return false;
    }
  }
  if (name.empty()) return false;
  const std::string lower = Lower(name);
  return IsLoopbackAddress(lower) || std::find(names_.begin(), names_.end(), lower) != names_.end();
}

size_t HeadEnd(std::string_view bytes) {
  for (size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at + 1)) {
    if (bytes.substr(at + 1).starts_with("\r\n")) return at + 3;
    if (bytes.substr(at + 1).starts_with('\n')) return at + 2;
  }
  return std::string_view::npos;
}

std::optional<HeadRefusal> CheckFraming(std::string_view head) {
  std::vector<std::string> codings;
  bool transferEncoding = false;
  std::optional<uint64_t> length;
  bool lengthGiven = false;
  // A folded line first: it changes what the field before it says.
  if (head.find("\n ") != std::string_view::npos || head.find("\n\t") != std::string_view::npos) {
    return Bad("a folded header line (obs-fold) is not accepted");
  }
  // Past the request line, to the empty line.
  size_t at = head.find('\n');
  while (at != std::string_view::npos && at + 1 < head.size()) {
    const size_t next = head.find('\n', at + 1);
    std::string_view line = head.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
    at = next;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) break;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;  // the parser's to refuse
    if (colon > 0 && (line[colon - 1] == ' ' || line[colon - 1] == '\t')) {
      return Bad("white space before the colon of a header field");
    }
    const std::string name = Lower(line.substr(0, colon));
    const std::string_view value = line.substr(colon + 1);
    if (name == "transfer-encoding") {
      transferEncoding = true;
      ForEachElement(value, [&codings](std::string_view coding) { codings.push_back(Lower(coding)); });
    } else if (name == "content-length") {
      lengthGiven = true;
      bool valid = !Trim(value).empty();
      bool differs = false;
      ForEachElement(value, [&](std::string_view number) {
        uint64_t parsed = 0;
        const auto [end, failure] = std::from_chars(number.data(), number.data() + number.size(), parsed);
        if (failure != std::errc() || end != number.data() + number.size()) {
          valid = false;
        } else if (length && *length != parsed) {
          differs = true;
        } else {
          length = parsed;
        }
      });
      // "+5", "-1", "0x5" and "5 5" are not numbers; "5, 5" is one.
      if (!valid || !length) return Bad("invalid Content-Length");
      if (differs) return Bad("Content-Length values that differ");
    }
  }
  if (transferEncoding) {
    if (lengthGiven) return Bad("Content-Length and Transfer-Encoding together");
    if (codings.empty() || codings.back() != kChunked) {
      return Bad("a Transfer-Encoding whose final coding is not chunked");
    }
    if (std::count(codings.begin(), codings.end(), kChunked) > 1) {
      return Bad("chunked applied more than once");
    }
  }
  return std::nullopt;
}

std::optional<HeadRefusal> CheckHost(unsigned version, const std::vector<std::string_view>& hosts,
                                     const HostNames& names) {
  if (hosts.size() > 1) return Bad("more than one Host header");
  if (hosts.empty()) {
    if (version >= kHttp11) return Bad("an HTTP/1.1 request needs a Host header");
    return std::nullopt;
  }
  if (!names.Allows(hosts.front())) {
    return HeadRefusal{kMisdirected, "this server does not answer as \"" + std::string(Trim(hosts.front())) +
                                         "\" (vokadic-server --allow-host adds a name)"};
  }
  return std::nullopt;
}

}  // namespace vokadic::server

// Checks of a request's head made before it is parsed: the framing rules
// of RFC 9112 that a parser may let pass (a request whose body's length
// two readers could read differently is how a request is smuggled past a
// proxy), and the Host header against the names the server answers as (a
// page whose name was rebound to a loopback address must not reach it).
#ifndef VOKADIC_TOOLS_SERVER_HTTP_HEAD_H_
#define VOKADIC_TOOLS_SERVER_HTTP_HEAD_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vokadic::server {

// The names a Host header may give, with any port or none: the loopback
// names and addresses, and `extra` (--allow-host), compared without
// regard to case. An IPv6 address is written as in a URL, "[::1]".
class HostNames {
 public:
  explicit HostNames(std::vector<std::string> extra = {});
  bool Allows(std::string_view host) const;

 private:
  std::vector<std::string> names_;  // lower case
};

struct HeadRefusal {
  unsigned status = 0;
  std::string message;
};

// The end of a request's head in `bytes` (just past its empty line, CRLF
// or a bare LF), or npos when it has not all arrived.
size_t HeadEnd(std::string_view bytes);

// Why the head (request line and fields, up to its empty line) must not
// be read on, whatever the parser makes of it: a Transfer-Encoding whose
// final coding is not chunked, one beside a Content-Length, a
// Content-Length that is not a number or differs from another, a folded
// field line (obs-fold), white space before a field's colon. Each is 400,
// and the connection closes, since where the next request begins is not
// known. Nothing when the head may go on to the parser.
std::optional<HeadRefusal> CheckFraming(std::string_view head);

// Why a parsed request of HTTP version `version` (11 for 1.1) with the
// Host values `hosts` (one for each Host field) is not for this server:
// 400 for none on HTTP/1.1 or more than one, 421 for a name not in
// `names`.
std::optional<HeadRefusal> CheckHost(unsigned version, const std::vector<std::string_view>& hosts,
                                     const HostNames& names);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_HTTP_HEAD_H_

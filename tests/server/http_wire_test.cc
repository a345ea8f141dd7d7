// The one buffer an HTTP answer is written from holds the bytes Beast's
// serializer writes for the same response: a client cannot tell the two
// apart, whatever the status, version, fields or body.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <boost/beast/http.hpp>

#include "server/http_connection.h"

namespace vokadic::server {
namespace {

namespace http = boost::beast::http;
using Response = http::response<http::string_body>;

std::string Serialized(const Response& response) {
  std::ostringstream out;
  out << response;
  return out.str();
}

TEST(WireBytes, AreWhatTheSerializerWrites) {
  struct WireCase {
    const char* name;
    http::status status;
    unsigned version;
    bool keepAlive;
    std::string body;
    bool lengthOnly;  // a HEAD's: the length of a body not sent
  };
  const WireCase cases[] = {
      {"JSON answer", http::status::ok, 11, true, "{\"found\":true,\"text\":\"\xE4\xB8\x80\"}", false},
      {"miss", http::status::not_found, 11, true, "{\"found\":false}", false},
      {"closing", http::status::bad_request, 11, false, "{\"error\":\"x\"}", false},
      {"HTTP/1.0 kept alive", http::status::ok, 10, true, "ok\n", false},
      {"HTTP/1.0 closing", http::status::service_unavailable, 10, false, "", false},
      {"no content", http::status::no_content, 11, true, "", false},
      {"HEAD", http::status::ok, 11, true, std::string(3000, 'a'), true},
  };
  for (const WireCase& c : cases) {
    Response response{c.status, c.version};
    response.set(http::field::server, "vokadic-server/test");
    response.set(http::field::content_type, "application/json");
    response.set("X-Content-Type-Options", "nosniff");
    response.set(http::field::allow, "GET, HEAD, OPTIONS");
    response.keep_alive(c.keepAlive);
    if (c.status != http::status::no_content) response.content_length(c.body.size());
    if (!c.lengthOnly) response.body() = c.body;
    EXPECT_EQ(WireBytes(response), Serialized(response)) << c.name;
  }
}

}  // namespace
}  // namespace vokadic::server

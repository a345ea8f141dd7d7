// A request whose framing two readers could take two ways (RFC 9112 §6.3)
// is answered 400 and the connection closed, so that what follows it is
// never answered as a request of its own; a Host the server does not
// answer as gets 421, a missing one on HTTP/1.1 400.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server_process.h"

namespace vokadic::test {
namespace {

// Sent after each case: answered only if the case's framing was read as
// the server reads it and the connection kept.
constexpr char kSmuggled[] = "GET /api/lookup?q=coat HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

struct Framing {
  const char* name;
  std::string fields;  // after the request line, before the empty line
  unsigned status;
  std::string error;  // a part of the JSON "error", for a refusal
};

std::string Request(const std::string& fields, const char* version = "HTTP/1.1") {
  return std::string("GET /api/lookup?q=apple ") + version + "\r\n" + fields + "\r\n";
}

// Every answer in `bytes`, in order.
std::vector<HttpReply> Replies(const std::string& bytes) {
  std::vector<HttpReply> replies;
  for (size_t at = 0, used = 0; at < bytes.size(); at += used) {
    HttpReply reply = ParseHttpReply(bytes.substr(at), false, &used);
    if (!reply.complete || used == 0) break;
    replies.push_back(std::move(reply));
  }
  return replies;
}

class HttpFraming : public SharedServer<HttpOnly>, public ::testing::WithParamInterface<Framing> {};

TEST_P(HttpFraming, RefusedAndClosedOrAnswered) {
  const Framing& c = GetParam();
  Client client(server_->httpPort());
  client.Send(Request(c.fields) + kSmuggled);
  if (c.status == 200) {
    // Read as meant: both answered, on a connection kept alive.
    EXPECT_EQ(ReadHttpReply(&client).status, 200u);
    EXPECT_EQ(ReadHttpReply(&client).status, 200u);
    return;
  }
  bool closed = false;
  const std::vector<HttpReply> replies = Replies(client.ReadToClose(5, &closed));
  EXPECT_TRUE(closed);
  ASSERT_EQ(replies.size(), 1u) << "what followed the refused request was answered";
  EXPECT_EQ(replies[0].status, c.status) << replies[0].body;
  EXPECT_EQ(replies[0].header("connection"), "close");
  EXPECT_NE(replies[0].body.find(c.error), std::string::npos) << replies[0].body;
}

const std::string kHost = "Host: 127.0.0.1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Server, HttpFraming,
    ::testing::Values(
        Framing{"TransferEncodingIdentity", kHost + "Transfer-Encoding: identity\r\n", 400, "final coding"},
        Framing{"TransferEncodingGzip", kHost + "Transfer-Encoding: gzip\r\n", 400, "final coding"},
        Framing{"TransferEncodingLookalike", kHost + "Transfer-Encoding: xchunked\r\n", 400, "final coding"},
        Framing{"ChunkedNotLast", kHost + "Transfer-Encoding: chunked, identity\r\n", 400, "final coding"},
        Framing{"ChunkedThenAnotherField", kHost + "Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n",
                400, "final coding"},
        Framing{"ChunkedTwice", kHost + "Transfer-Encoding: chunked, chunked\r\n", 400, "more than once"},
        Framing{"EmptyTransferEncoding", kHost + "Transfer-Encoding: \r\n", 400, "final coding"},
        Framing{"LengthThenChunked", kHost + "Content-Length: 0\r\nTransfer-Encoding: chunked\r\n", 400,
                "together"},
        Framing{"ChunkedThenLength", kHost + "Transfer-Encoding: chunked\r\nContent-Length: 0\r\n", 400,
                "together"},
        Framing{"GzipBesideLength", kHost + "Transfer-Encoding: gzip\r\nContent-Length: 0\r\n", 400,
                "together"},
        Framing{"LengthsThatDiffer", kHost + "Content-Length: 0\r\nContent-Length: 5\r\n", 400, "differ"},
        Framing{"LengthListThatDiffers", kHost + "Content-Length: 0, 5\r\n", 400, "differ"},
        Framing{"NegativeLength", kHost + "Content-Length: -1\r\n", 400, "invalid Content-Length"},
        Framing{"SignedLength", kHost + "Content-Length: +0\r\n", 400, "invalid Content-Length"},
        Framing{"HexLength", kHost + "Content-Length: 0x0\r\n", 400, "invalid Content-Length"},
        Framing{"LengthWithASpaceInside", kHost + "Content-Length: 0 0\r\n", 400, "invalid Content-Length"},
        Framing{"EmptyLength", kHost + "Content-Length:\r\n", 400, "invalid Content-Length"},
        Framing{"LengthPastSixtyFourBits", kHost + "Content-Length: 99999999999999999999\r\n", 400,
                "invalid Content-Length"},
        Framing{"ObsFold", kHost + "X-Note: first\r\n second\r\n", 400, "obs-fold"},
        Framing{"ObsFoldOfTheLength", kHost + "Content-Length:\r\n 0\r\n", 400, "obs-fold"},
        Framing{"SpaceBeforeColon", "Host: 127.0.0.1\r\nContent-Length : 0\r\n", 400, "before the colon"},
        Framing{"TabBeforeColon", "Host\t: 127.0.0.1\r\n", 400, "before the colon"},
        // Framing that is plain: read as meant.
        Framing{"SameLengthListed", kHost + "Content-Length: 0, 0\r\n", 200, ""},
        Framing{"ZeroLength", kHost + "Content-Length: 0\r\n", 200, ""},
        // The Host header.
        Framing{"NoHost", "", 400, "needs a Host"},
        Framing{"TwoHosts", kHost + kHost, 400, "more than one Host"},
        Framing{"OtherName", "Host: attacker.example\r\n", 421, "attacker.example"},
        Framing{"OtherNameWithPort", "Host: attacker.example:8628\r\n", 421, "does not answer as"},
        Framing{"LoopbackNameAsAPrefix", "Host: localhost.attacker.example\r\n", 421, "does not answer"},
        Framing{"LoopbackAddressAsAPrefix", "Host: 127.0.0.1.attacker.example\r\n", 421, "does not answer"},
        Framing{"PortNotANumber", "Host: 127.0.0.1:http\r\n", 421, "does not answer"},
        Framing{"EmptyHost", "Host: \r\n", 421, "does not answer"},
        Framing{"LoopbackWithPort", "Host: 127.0.0.1:8628\r\n", 200, ""},
        Framing{"LocalhostInCapitals", "Host: LOCALHOST\r\n", 200, ""},
        Framing{"OtherLoopbackAddress", "Host: 127.1.2.3:80\r\n", 200, ""},
        Framing{"Ipv6Loopback", "Host: [::1]:8628\r\n", 200, ""}),
    [](const ::testing::TestParamInfo<Framing>& info) { return std::string(info.param.name); });

TEST_F(HttpFraming, Http10NeedsNoHost) {
  Client client(server_->httpPort());
  client.Send(Request("", "HTTP/1.0"));
  EXPECT_EQ(ReadHttpReply(&client).status, 200u);
}

TEST(HttpAllowHost, AddsNamesAndKeepsRefusingOthers) {
  DictionaryFolder folder(ServerDictionary());
  ServerProcess server(folder.path(), {"--allow-host", "dict.example", "--allow-host", "words.example"});
  ASSERT_TRUE(server.started());
  const struct {
    const char* host;
    unsigned status;
  } cases[] = {{"dict.example", 200}, {"Words.Example:8080", 200}, {"localhost", 200},
               {"other.example", 421}, {"dict.example.other", 421}};
  for (const auto& c : cases) {
    Client client(server.httpPort());
    client.Send(Request("Host: " + std::string(c.host) + "\r\n"));
    EXPECT_EQ(ReadHttpReply(&client).status, c.status) << c.host;
  }
}

}  // namespace
}  // namespace vokadic::test

// The HTTP JSON API and the page's files: the same JSON objects as
// `vokadic --json`, the headers, HEAD and OPTIONS, and a table of every
// error answer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "server_process.h"

namespace vokadic::test {
namespace {

constexpr char kJsonType[] = "application/json; charset=utf-8";

// The port is asked of the running server each time, so no test in this fixture depends on a fixed
// number.
class Http : public SharedServer<HttpOnly> {
 protected:
  uint16_t port() const { return server_->httpPort(); }
};

struct SameAsHost {
  const char* name;
  std::string target;
  std::vector<std::string> hostArgs;  // after --json
  unsigned status;
  // What the server adds at the end of the host's object: the count of
  // related phrases, all and after the page shown.
  std::string added = "";
};

class HttpAnswers : public Http, public ::testing::WithParamInterface<SameAsHost> {};

TEST_P(HttpAnswers, AreTheHostsJsonObjects) {
  const SameAsHost& c = GetParam();
  const HttpReply reply = HttpGet(port(), c.target);
  ASSERT_TRUE(reply.complete);
  EXPECT_EQ(reply.status, c.status) << reply.body;
  EXPECT_EQ(reply.headers.at("content-type"), kJsonType);
  std::vector<std::string> args{"--dict", folder_->path(), "--json"};
  args.insert(args.end(), c.hostArgs.begin(), c.hostArgs.end());
  const Finished host = RunTool(HostProgram(), args);
  ASSERT_TRUE(host.out.ends_with("}\n"));
  EXPECT_EQ(reply.body + "\n", host.out.substr(0, host.out.size() - 2) + c.added + "}\n");
}

INSTANTIATE_TEST_SUITE_P(
    Server, HttpAnswers,
    ::testing::Values(
        SameAsHost{"WordInItsSentence", "/api/lookup?q=Take%20off%20your%20coat",
                   {"Take off your coat"}, 200},
        SameAsHost{"PlusIsASpace", "/api/lookup?q=Take+off+your+coat", {"Take off your coat"}, 200},
        SameAsHost{"WholePhrase", "/api/lookup?q=look+after&whole=1", {"--whole", "look after"}, 200},
        SameAsHost{"Related", "/api/lookup?q=take&related=1", {"--related", "take"}, 200,
                   ",\"relatedCount\":2,\"relatedMore\":0"},
        SameAsHost{"Chinese", "/api/lookup?q=%E8%8B%B9%E6%9E%9C", {"苹果"}, 200},
        SameAsHost{"MissWithSuggestions", "/api/lookup?q=applz", {"applz"}, 404},
        // Folding: text with no GB2312 form read folded at once, and text
        // that misses as typed tried again folded (a second engine call).
        SameAsHost{"TraditionalReadAsSimplified", "/api/lookup?q=%E8%98%8B%E6%9E%9C", {"蘋果"}, 200},
        SameAsHost{"FullWidthFoldedAfterAMiss", "/api/lookup?q=%EF%BD%81%EF%BD%90%EF%BD%90%EF%BD%8C%EF%BD%85",
                   {"ａｐｐｌｅ"}, 200},
        SameAsHost{"AccentedMissEvenFolded", "/api/lookup?q=caf%C3%A9z", {"caféz"}, 404},
        SameAsHost{"PossessiveReadWithoutItsS", "/api/lookup?q=coat%27s+sleeve", {"coat's sleeve"}, 200},
        SameAsHost{"Page", "/api/list?word=apply&half=2", {"page", "--half", "2", "apply"}, 200},
        SameAsHost{"PageOfDefaultWidth", "/api/list?word=take", {"page", "take"}, 200},
        SameAsHost{"PhrasePage", "/api/list?word=take&phrases=1", {"page", "--phrases", "take"}, 200},
        SameAsHost{"Next", "/api/next?word=apple", {"next", "apple"}, 200},
        SameAsHost{"Previous", "/api/prev?word=apply", {"prev", "apply"}, 200},
        SameAsHost{"NextTranslated", "/api/next?word=apple&translate=1",
                   {"next", "--translate", "apple"}, 200},
        SameAsHost{"NothingBefore", "/api/prev?word=apple", {"prev", "apple"}, 404}),
    [](const ::testing::TestParamInfo<SameAsHost>& info) { return std::string(info.param.name); });

// Misses seen again are suggested from the server's cache: each answer
// must still be the host's own for that text, whatever came before it.
TEST_F(Http, RepeatedMissesAreAnsweredAsTheHostAnswersThem) {
  // The order matters: "Applz" differs from "applz" only in case, and each comes back after the
  // other has been asked, so an answer kept for one spelling and given to the other would show.
  // Plain ASCII letters need no escaping, so one string serves as both query and argument.
  for (const std::string word : {"applz", "Applz", "applz", "bananz", "Applz"}) {
    const HttpReply reply = HttpGet(port(), "/api/lookup?q=" + word);
    ASSERT_TRUE(reply.complete);
    EXPECT_EQ(reply.status, 404u);
    // Run anew for each word, so the expected answer does not depend on the words before it.
    const Finished host = RunTool(HostProgram(), {"--dict", folder_->path(), "--json", word});
    EXPECT_EQ(reply.body + "\n", host.out) << word;
  }
}

// A request that must be refused, kept as raw bytes because some rows are not valid HTTP and could
// not be built from a method and a target.
struct Refused {
  const char* name;
  std::string request;  // raw bytes
  unsigned status;
  // Only a fragment is matched, which leaves the rest of the message free to change.
  std::string error;  // a part of the JSON "error"
};

class HttpErrors : public Http, public ::testing::WithParamInterface<Refused> {};

// Sends the bytes untouched and reads one reply by its own framing, so rows without "Connection:
// close" need not wait for the server to hang up.
TEST_P(HttpErrors, AnswerJsonWithTheirStatus) {
  const Refused& c = GetParam();
  Client client(port());
  client.Send(c.request);
  const HttpReply reply = ReadHttpReply(&client);
  ASSERT_TRUE(reply.complete);
  EXPECT_EQ(reply.status, c.status) << reply.body;
  EXPECT_EQ(reply.header("content-type"), kJsonType);
  // With exceptions turned off, a body that is not JSON gives a discarded value. That is not an
  // object, so the assertion below fails and prints the body.
  const auto body = nlohmann::json::parse(reply.body, nullptr, false);
  ASSERT_TRUE(body.is_object()) << reply.body;
  // A missing "error" reads as an empty string, in which no fragment is found, so it fails like a
  // wrong message.
  EXPECT_NE(body.value("error", std::string()).find(c.error), std::string::npos) << reply.body;
  // Whatever came before, the next client is served.
  EXPECT_EQ(HttpGet(port(), "/api/lookup?q=coat").status, 200u);
}

// Puts the target in unescaped, so that broken escapes such as %ZZ reach the server as written.
// Each extra header must bring its own \r\n, since the last \r\n added here is the blank line that
// ends the request.
std::string Get(const std::string& target, const std::string& headers = "") {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers + "\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Server, HttpErrors,
    ::testing::Values(
        Refused{"MissingText", Get("/api/lookup"), 400, "parameter \"q\" is missing"},
        Refused{"EmptyText", Get("/api/lookup?q="), 400, "parameter \"q\" is missing"},
        Refused{"MissingWord", Get("/api/next?q=apple"), 400, "unknown parameter \"q\""},
        Refused{"NoGb2312Form", Get("/api/lookup?q=%E2%98%83"), 400, "character U+2603"},
        Refused{"NotUtf8", Get("/api/lookup?q=%FF"), 400, "not UTF-8"},
        Refused{"TooLongForTheEngine", Get("/api/lookup?q=" + std::string(300, 'a')), 400,
                "300 bytes long"},
        Refused{"BadEscape", Get("/api/lookup?q=%ZZ"), 400, "bad percent escape"},
        Refused{"CutEscape", Get("/api/lookup?q=a%2"), 400, "bad percent escape"},
        Refused{"ParameterTwice", Get("/api/lookup?q=a&q=b"), 400, "given twice"},
        Refused{"UnknownParameter", Get("/api/lookup?q=a&bogus=1"), 400, "unknown parameter"},
        Refused{"OptionOfAnotherRequest", Get("/api/lookup?q=a&half=3"), 400, "unknown parameter"},
        Refused{"FlagNotABoolean", Get("/api/lookup?q=a&whole=yes"), 400, "whole must be 0 or 1"},
        Refused{"HalfTooSmall", Get("/api/list?word=a&half=1"), 400, "half must be a number"},
        Refused{"HalfTooLarge", Get("/api/list?word=a&half=1001"), 400, "half must be a number"},
        Refused{"HalfNotANumber", Get("/api/list?word=a&half=3x"), 400, "half must be a number"},
        Refused{"UnknownApiPath", Get("/api/define?q=a"), 404, "no such path"},
        Refused{"UnknownPath", Get("/etc/passwd"), 404, "no such path"},
        Refused{"PathEscapingUpwards", Get("/../index.html"), 404, "no such path"},
        Refused{"TargetNotAPath", Get("http://example.org/"), 400, "must be a path"},
        Refused{"MethodNotAllowed",
                "POST /api/lookup?q=a HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n", 405,
                "method POST"},
        Refused{"Body", "GET /api/lookup?q=a HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n\r\nhello",
                413, "no body"},
        Refused{"ChunkedBody",
                "GET /api/lookup?q=a HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                "5\r\nhello\r\n0\r\n\r\n",
                413, "no body"},
        Refused{"HeaderFieldsTooLarge", Get("/api/lookup?q=a", "X-Big: " + std::string(9000, 'b') + "\r\n"),
                431, "too large"},
        Refused{"RequestLineTooLarge", Get("/api/lookup?q=" + std::string(9000, 'a')), 431,
                "too large"},
        Refused{"NotHttp", "HELLO THERE\r\n\r\n", 400, "malformed request"},
        Refused{"BadVersion", "GET / HTTP/9.x\r\n\r\n", 400, "malformed request"},
        Refused{"ControlCharacterInHeader", "GET / HTTP/1.1\r\nX-A: \x01\r\n\r\n", 400,
                "malformed request"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST_F(Http, ServesThePageAndItsFilesWithTheirTypes) {
  // The root path and /index.html are separate rows because both must be served as the HTML page.
  const struct {
    const char* target;
    const char* type;
  } files[] = {{"/", "text/html; charset=utf-8"},
               {"/index.html", "text/html; charset=utf-8"},
               {"/app.js", "text/javascript; charset=utf-8"},
               {"/style.css", "text/css; charset=utf-8"}};
  for (const auto& file : files) {
    const HttpReply reply = HttpGet(port(), file.target);
    EXPECT_EQ(reply.status, 200u) << file.target;
    EXPECT_EQ(reply.header("content-type"), file.type) << file.target;
    EXPECT_FALSE(reply.body.empty()) << file.target;
    // Both headers are required on the script and the style sheet too, not just on the page.
    EXPECT_EQ(reply.header("content-security-policy"), "default-src 'self'; frame-ancestors 'none'");
    EXPECT_EQ(reply.header("x-content-type-options"), "nosniff");
  }
}

TEST_F(Http, HealthRouteAnswersOkToGetAndHeadOnly) {
  const HttpReply get = HttpGet(port(), "/healthz");
  EXPECT_EQ(get.status, 200u);
  EXPECT_EQ(get.header("content-type"), "text/plain; charset=utf-8");
  EXPECT_EQ(get.body, "ok\n");
  // HAProxy's checks may carry a query; a path under it is no health route.
  EXPECT_EQ(HttpGet(port(), "/healthz?from=haproxy").status, 200u);
  EXPECT_EQ(HttpGet(port(), "/healthz/engine").status, 404u);
  const HttpReply head = HttpGet(port(), "/healthz", "HEAD");
  EXPECT_EQ(head.status, 200u);
  EXPECT_EQ(head.header("content-length"), "3");
  EXPECT_TRUE(head.body.empty());
  EXPECT_EQ(HttpGet(port(), "/healthz", "POST").status, 405u);
}

// Makes the same request by both methods, so the expected length comes from a real body and not
// from a fixed number.
TEST_F(Http, HeadAnswersTheHeadersOfGet) {
  const HttpReply get = HttpGet(port(), "/api/lookup?q=apple");
  // HttpGet recognises "HEAD" and tells the reader to expect no body; otherwise it would wait for
  // the bytes that Content-Length announces.
  const HttpReply head = HttpGet(port(), "/api/lookup?q=apple", "HEAD");
  ASSERT_TRUE(head.complete);
  EXPECT_EQ(head.status, 200u);
  EXPECT_EQ(head.header("content-length"), std::to_string(get.body.size()));
  EXPECT_EQ(head.header("content-type"), kJsonType);
  EXPECT_TRUE(head.body.empty());
}

// An Origin header sent by the client must not by itself earn a permission, neither in the answer
// to OPTIONS nor in a plain GET.
TEST_F(Http, OptionsListsTheMethodsAndNoOriginUnlessAsked) {
  const HttpReply reply = HttpGet(port(), "/api/lookup?q=apple", "OPTIONS",
                                  "Origin: https://example.org\r\n");
  EXPECT_EQ(reply.status, 204u);
  EXPECT_EQ(reply.header("allow"), "GET, HEAD, OPTIONS");
  // Header names are looked up in lower case because ParseHttpReply stores them that way.
  EXPECT_EQ(reply.headers.count("access-control-allow-origin"), 0u);
  EXPECT_EQ(HttpGet(port(), "/api/lookup?q=apple").headers.count("access-control-allow-origin"), 0u);
}

TEST_F(Http, KeepsTheConnectionAliveBetweenRequests) {
  Client client(port());
  client.Send("GET /api/lookup?q=apple HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
              "GET /api/next?word=apple HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  const HttpReply first = ReadHttpReply(&client);
  const HttpReply second = ReadHttpReply(&client);
  EXPECT_EQ(nlohmann::json::parse(first.body)["headword"], "apple");
  EXPECT_EQ(nlohmann::json::parse(second.body)["headword"], "apply");
  client.Send("HEAD /api/lookup?q=coat HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(ReadHttpReply(&client, true).status, 200u);
  bool closed = false;
  client.ReadToClose(5, &closed);
  EXPECT_TRUE(closed);
}

// The answers of a pipelining client pile up unread in the buffers while
// it still sends; the error that ends the connection must reach it after
// them all, and the close come after that, with its last requests unread.
TEST_F(Http, APipeliningClientGetsEveryAnswerThenTheClose) {
  constexpr int kPipelined = 3000;
  const std::string lookup = "GET /api/lookup?q=take&related=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  std::string requests;
  for (int i = 0; i < kPipelined; ++i) requests += lookup;
  requests += "GET /api/lookup?q=coat HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n\r\nhello";
  for (int i = 0; i < kPipelined / 10; ++i) requests += lookup;
  Client client(port());
  std::thread sender([&] { client.Send(requests); });
  // The client reads nothing until the answers have filled its buffers.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  bool closed = false;
  const std::string received = client.ReadToClose(10, &closed);
  sender.join();
  EXPECT_TRUE(closed);
  std::vector<unsigned> statuses;
  for (size_t at = 0, used = 0; at < received.size(); at += used) {
    const HttpReply reply = ParseHttpReply(received.substr(at), false, &used);
    if (!reply.complete || used == 0) break;
    statuses.push_back(reply.status);
  }
  std::vector<unsigned> expected(kPipelined, 200u);
  expected.push_back(413u);
  EXPECT_EQ(statuses, expected) << statuses.size() << " answers of " << expected.size();
}

// The permitted origin is an option given at start, so this test runs a server of its own instead
// of the shared one.
TEST(HttpOrigin, AllowOriginIsSentOnApiAnswersWhenAsked) {
  // Declared before the server so that it is destroyed after it, and the files outlive the process
  // reading them.
  DictionaryFolder folder(ServerDictionary());
  ServerProcess server(folder.path(), {"--allow-origin", "https://example.org"});
  ASSERT_TRUE(server.started());
  // No Origin header is passed with these requests: the permission is expected on the answer
  // regardless.
  for (const char* method : {"GET", "OPTIONS"}) {
    const HttpReply reply = HttpGet(server.httpPort(), "/api/lookup?q=apple", method);
    EXPECT_EQ(reply.header("access-control-allow-origin"), "https://example.org") << method;
    EXPECT_EQ(reply.header("access-control-allow-methods"), "GET, HEAD, OPTIONS") << method;
  }
  // The page is the server's own; it grants nothing to other origins.
  EXPECT_EQ(HttpGet(server.httpPort(), "/").headers.count("access-control-allow-origin"), 0u);
}

}  // namespace
}  // namespace vokadic::test

// One HTTP client's connection (Boost.Beast): reads requests within the
// header limit and the timeouts, refuses ambiguous framing, bodies and
// Host names of other servers, hands API work to the pool of engines,
// keeps the connection alive between requests.
#ifndef VOKADIC_TOOLS_SERVER_HTTP_CONNECTION_H_
#define VOKADIC_TOOLS_SERVER_HTTP_CONNECTION_H_

#include <chrono>
#include <memory>
#include <optional>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include "server/connection_registry.h"
#include "server/http_api.h"
#include "server/server_context.h"

namespace vokadic::server {

class HttpConnection : public Connection, public std::enable_shared_from_this<HttpConnection> {
 public:
  HttpConnection(boost::asio::ip::tcp::socket socket, ServerContext* context);
  ~HttpConnection() override;
  void Start() override;
  void Shutdown() override;

  // Answers a client over the cap with 503, and closes.
  static void Refuse(boost::asio::ip::tcp::socket socket, const ServerContext& context);

 private:
  // Waits for a request's first bytes (the idle timeout), then reads the
  // whole head (the request timeout).
  void WaitForRequest();
  // Reads until the head has all arrived, and refuses one whose framing
  // is ambiguous before the parser sees it.
  void ReadHead();
  void ReadRequest();
  void OnRequest(boost::beast::error_code error);
  void Send(HttpAnswer answer, bool keepAlive);
  // Closes once the client has had what was sent, its pipelined requests
  // read away (CloseWhenTaken): a close with input unread resets the
  // connection and loses the last answers.
  void CloseAfterInput();
  void Close();

  using Request = boost::beast::http::request<boost::beast::http::empty_body>;
  using Response = boost::beast::http::response<boost::beast::http::string_body>;

  boost::beast::tcp_stream stream_;
  ServerContext* context_;
  uint64_t id_ = 0;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::empty_body>> parser_;
  bool head_ = false;  // the request being answered is a HEAD
  bool waiting_ = false;
  bool stopping_ = false;
  bool closed_ = false;
};

// The response for `answer`, with the headers every answer carries; the
// body is moved in, not copied.
boost::beast::http::response<boost::beast::http::string_body> MakeResponse(
    HttpAnswer answer, const ServerContext& context, unsigned version, bool keepAlive,
    bool head);

// `response` as it goes on the wire, head and body in one string, the bytes
// Beast's serializer writes for it (status line, the fields in their order,
// a blank line, the body): one buffer for the one write of an answer, where
// the serializer gathers a buffer for every piece of the head.
std::string WireBytes(const boost::beast::http::response<boost::beast::http::string_body>& response);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_HTTP_CONNECTION_H_

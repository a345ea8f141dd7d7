#include "server/http_connection.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include "server/http_head.h"
#include "server/http_headwords.h"
#include "server/query_string.h"
#include "server/stream_close.h"

namespace vokadic::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr unsigned kHttp11 = 11;
// Room for a whole head and a little of what a client sends after it.
constexpr size_t kBufferBytes = kMaxHttpHeaderBytes + 1024;
// Must not exceed kBufferBytes, because the buffer's prepare throws when asked to grow past its
// maximum.
constexpr size_t kFirstRead = 1024;
constexpr char kCorsMaxAge[] = "600";

// Separates the parser's limits from plain syntax errors: an oversized head gives 431, a body of
// any size 413, the rest 400.
HttpAnswer ParseErrorAnswer(const beast::error_code& error) {
  if (error == http::error::header_limit || error == http::error::buffer_overflow) {
    return ErrorAnswer(status::kHeadersTooLarge, "the request line and header fields are too large");
  }
  if (error == http::error::body_limit || error == http::error::unexpected_body) {
    return ErrorAnswer(status::kPayloadTooLarge, "requests take no body");
  }
  return ErrorAnswer(status::kBadRequest, "malformed request: " + error.message());
}

}  // namespace

http::response<http::string_body> MakeResponse(HttpAnswer answer,
                                               const ServerContext& context, unsigned version,
                                               bool keepAlive, bool head) {
  http::response<http::string_body> response{static_cast<http::status>(answer.status), version};
  response.set(http::field::server, "vokadic-server/" + context.version);
  if (!answer.contentType.empty()) response.set(http::field::content_type, answer.contentType);
  response.set("X-Content-Type-Options", "nosniff");
  if (answer.api) {
    response.set(http::field::cache_control, "no-store");
  } else {
    // The page loads nothing from elsewhere, and may not be framed.
    response.set("Content-Security-Policy",
                 "default-src 'self'; frame-ancestors 'none'");
  }
  if (answer.api && !context.config.allowOrigin.empty()) {
    response.set(http::field::access_control_allow_origin, context.config.allowOrigin);
    response.set(http::field::access_control_allow_methods, kAllowedMethods);
    response.set(http::field::access_control_max_age, kCorsMaxAge);
    response.set(http::field::vary, "Origin");
  }
  for (const auto& [name, value] : answer.headers) response.set(name, value);
  response.keep_alive(keepAlive);
  if (answer.status != status::kNoContent) {
    response.content_length(answer.body.size());
    if (!head) response.body() = std::move(answer.body);
  }
  return response;
}

std::string WireBytes(const http::response<http::string_body>& response) {
  constexpr std::string_view kLineEnd = "\r\n";
  constexpr std::string_view kSeparator = ": ";
  // "HTTP/1.1 200 OK": the version's two digits, a three-digit code.
  constexpr size_t kStatusLineBytes = 16;
  const unsigned version = response.version();
  const std::string_view reason = response.reason();
  size_t size = kStatusLineBytes + reason.size() + kLineEnd.size() * 2 + response.body().size();
  for (const auto& field : response) {
    size += field.name_string().size() + kSeparator.size() + field.value().size() + kLineEnd.size();
  }
  std::string out;
  out.reserve(size);
  out.append("HTTP/").append(1, static_cast<char>('0' + version / 10)).append(1, '.');
  out.append(1, static_cast<char>('0' + version % 10)).append(1, ' ');
  out.append(std::to_string(response.result_int())).append(1, ' ').append(reason).append(kLineEnd);
  for (const auto& field : response) {
    out.append(field.name_string()).append(kSeparator).append(field.value()).append(kLineEnd);
  }
  out.append(kLineEnd).append(response.body());
  return out;
}

HttpConnection::HttpConnection(tcp::socket socket, ServerContext* context)
    : stream_(std::move(socket)), context_(context), buffer_(kBufferBytes) {}

HttpConnection::~HttpConnection() {
  // An id of 0 means that Start's handler has not registered the connection.
  if (id_ != 0) context_->registry->Remove(id_);
}

void HttpConnection::Start() {
  asio::dispatch(stream_.get_executor(), [self = shared_from_this()] {
    self->id_ = self->context_->registry->Add(self->weak_from_this());
    if (self->context_->stopping) {
      self->CloseAfterInput();
      return;
    }
    self->WaitForRequest();
  });
}

void HttpConnection::Shutdown() {
  asio::post(stream_.get_executor(), [self = shared_from_this()] {
    self->stopping_ = true;
    // Idle between requests: nothing to finish, and the wait ends now.
    // Otherwise the request under way is answered, and the connection
    // closed after it.
    if (self->waiting_) self->stream_.cancel();
  });
}

void HttpConnection::Refuse(tcp::socket socket, const ServerContext& context) {
  auto stream = std::make_shared<beast::tcp_stream>(std::move(socket));
  auto response = std::make_shared<http::response<http::string_body>>(MakeResponse(
      ErrorAnswer(status::kUnavailable, "too many connections; try again later"), context, kHttp11,
      false, false));
  response->set(http::field::retry_after, "1");
  stream->expires_after(context.config.requestTimeout);
  http::async_write(*stream, *response, [stream, response](beast::error_code error, size_t) {
    if (error) {
      CloseStream(stream.get());
      return;
    }
    // The client has sent its request, which is still unread.
    CloseWhenTaken(stream.get(), [stream] { CloseStream(stream.get()); });
  });
}

void HttpConnection::WaitForRequest() {
  if (closed_) return;
  if (stopping_) {
    CloseAfterInput();
    return;
  }
  if (buffer_.size() != 0) {
    stream_.expires_after(context_->config.requestTimeout);
    ReadHead();
    return;
  }
  stream_.expires_after(context_->config.httpIdleTimeout);
  waiting_ = true;
  stream_.async_read_some(buffer_.prepare(kFirstRead),
                          [self = shared_from_this()](beast::error_code error, size_t bytes) {
                            self->waiting_ = false;
                            if (error == asio::error::operation_aborted && self->stopping_) {
                              self->CloseAfterInput();
                              return;
                            }
                            if (error) {
                              self->Close();
                              return;
                            }
                            self->buffer_.commit(bytes);
                            // The whole head within the request timeout.
                            self->stream_.expires_after(self->context_->config.requestTimeout);
                            self->ReadHead();
                          });
}

void HttpConnection::ReadHead() {
  const auto bytes = buffer_.data();
  const std::string_view received(static_cast<const char*>(bytes.data()), bytes.size());
  const size_t end = HeadEnd(received);
  if (end != std::string_view::npos) {
    if (std::optional<HeadRefusal> refusal = CheckFraming(received.substr(0, end))) {
      head_ = false;
      Send(ErrorAnswer(refusal->status, refusal->message), false);
      return;
    }
    ReadRequest();
    return;
  }
  // Too long for a head: the parser says so.
  if (buffer_.size() >= kMaxHttpHeaderBytes) {
    ReadRequest();
    return;
  }
  const size_t room = std::min(kFirstRead, buffer_.max_size() - buffer_.size());
  stream_.async_read_some(buffer_.prepare(room),
                          [self = shared_from_this()](beast::error_code error, size_t bytes) {
                            if (error) {
                              self->Close();
                              return;
                            }
                            self->buffer_.commit(bytes);
                            self->ReadHead();
                          });
}

void HttpConnection::ReadRequest() {
  // A Beast parser handles a single message, so each request gets a new one, with its limits set
  // before reading starts.
  parser_.emplace();
  parser_->header_limit(kMaxHttpHeaderBytes);
  parser_->body_limit(kMaxHttpBodyBytes);
  // Replaces the idle deadline, so a client that sends its request slowly has this long for the
  // whole of it.
  stream_.expires_after(context_->config.requestTimeout);
  http::async_read(stream_, buffer_, *parser_,
                   [self = shared_from_this()](beast::error_code error, size_t) {
                     self->OnRequest(error);
                   });
}

void HttpConnection::OnRequest(beast::error_code error) {
  if (error == http::error::end_of_stream || error == beast::error::timeout ||
      error == asio::error::operation_aborted || error == asio::error::connection_reset) {
    Close();
    return;
  }
  if (error) {
    // What is left of a malformed request cannot be read past: answer, close.
    head_ = false;
    Send(ParseErrorAnswer(error), false);
    return;
  }
  const Request& request = parser_->get();
  head_ = request.method() == http::verb::head;
  std::vector<std::string_view> hosts;
  for (auto range = request.equal_range(http::field::host); range.first != range.second; ++range.first) {
    hosts.push_back(range.first->value());
  }
  if (std::optional<HeadRefusal> refusal = CheckHost(request.version(), hosts, context_->hosts)) {
    // A client that named another server is not to be read on.
    Send(ErrorAnswer(refusal->status, refusal->message), false);
    return;
  }
  const bool keepAlive = request.keep_alive() && !stopping_;
  HttpAction action = RouteRequest(request.method_string(), request.target());
  const Target target = SplitTarget(request.target());
  // The whole answer from one load of the dictionary (its headword lists,
  // engines and suggestions), which the lookups keep while under way.
  const std::shared_ptr<const ServedDictionary> served = context_->dictionary->Get();
  const DictServerInfo& info = served->info;
  if (auto listed = HeadwordListAnswer(target.path, target.query, info.whole ? *info.whole : DatabasesOf(info).front());
      listed && (request.method() == http::verb::get || head_)) {
    Send(std::move(*listed), keepAlive);
    return;
  }
  if (action.lookup && action.eachDictionary) {
    std::vector<DictDatabase> databases = DatabasesOf(info);
    LookUpEachThen(context_->engine, EnginesOf(served), stream_.get_executor(),
                   EachDictionaryLookups(*action.lookup, databases),
                   [self = shared_from_this(), keepAlive, text = action.lookup->text,
                    databases](std::vector<std::optional<text::Reply>> replies) {
                     self->Send(EachDictionaryAnswer(text, std::move(replies), databases), keepAlive);
                   });
    return;
  }
  if (!action.lookup) {
    Send(std::move(action.answer), keepAlive);
    return;
  }
  // The lookup keeps the load until its answer is made.
  const ServedDictionary* load = served.get();
  LookUpThen(context_->engine, EnginesOf(std::move(served)), stream_.get_executor(), std::move(*action.lookup),
             [self = shared_from_this(), keepAlive, page = action.page,
              load](std::optional<text::Reply> reply) {
               self->Send(reply ? LookupAnswer(std::move(*reply), page, load->headwords.get(),
                                               &load->suggestions)
                                : ErrorAnswer(status::kInternalError, "the lookup failed"),
                          keepAlive);
             });
}

void HttpConnection::Send(HttpAnswer answer, bool keepAlive) {
  if (closed_) return;
  const unsigned version = parser_ && parser_->is_header_done() ? parser_->get().version() : kHttp11;
  keepAlive = keepAlive && !stopping_;
  Response response = MakeResponse(std::move(answer), *context_, version, keepAlive, head_);
  keepAlive = response.keep_alive();
  auto bytes = std::make_shared<std::string>(WireBytes(response));
  stream_.expires_after(context_->config.requestTimeout);
  asio::async_write(stream_, asio::buffer(*bytes),
                    [self = shared_from_this(), bytes, keepAlive](beast::error_code error, size_t) {
                      if (error) {
                        self->Close();
                        return;
                      }
                      if (!keepAlive) {
                        // Pipelined requests may follow, unread.
                        self->CloseAfterInput();
                        return;
                      }
                      self->WaitForRequest();
                    });
}

void HttpConnection::CloseAfterInput() {
  if (closed_) return;
  CloseWhenTaken(&stream_, [self = shared_from_this()] { self->Close(); });
}

// Can be reached twice, from Shutdown and from the handler of a pending read; the flag makes the
// second call do nothing.
void HttpConnection::Close() {
  if (closed_) return;
  closed_ = true;
  CloseStream(&stream_);
}

}  // namespace vokadic::server

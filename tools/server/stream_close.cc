#include "server/stream_close.h"

#include <array>
#include <memory>
#include <utility>

namespace vokadic::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;

constexpr size_t kDropChunk = 4096;

// Reads and drops until the client closes, an error, or the grace ends.
struct DropInput {
  beast::tcp_stream* stream;
  std::function<void()> closed;
  std::shared_ptr<std::array<char, kDropChunk>> chunk;

  void operator()(beast::error_code error, size_t) {
    if (error) {
      closed();
      return;
    }
    std::array<char, kDropChunk>& into = *chunk;
    stream->async_read_some(asio::buffer(into), std::move(*this));
  }
};

}  // namespace

void CloseWhenTaken(beast::tcp_stream* stream, std::function<void()> closed) {
  beast::error_code ignored;
  stream->socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  stream->expires_after(kCloseGrace);
  DropInput drop{stream, std::move(closed), std::make_shared<std::array<char, kDropChunk>>()};
  drop(beast::error_code(), 0);
}

}  // namespace vokadic::server

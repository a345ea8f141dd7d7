// Ends a connection: what was written is sent, then the socket closes.
#ifndef VOKADIC_TOOLS_SERVER_STREAM_CLOSE_H_
#define VOKADIC_TOOLS_SERVER_STREAM_CLOSE_H_

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/tcp_stream.hpp>

namespace vokadic::server {

inline void CloseStream(boost::beast::tcp_stream* stream) {
  boost::beast::error_code ignored;
  stream->socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
  stream->close();
}

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_STREAM_CLOSE_H_

// Ends a connection: what was written is sent, then the socket closes.
#ifndef VOKADIC_TOOLS_SERVER_STREAM_CLOSE_H_
#define VOKADIC_TOOLS_SERVER_STREAM_CLOSE_H_

#include <chrono>
#include <functional>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/tcp_stream.hpp>

namespace vokadic::server {

// How long a closing connection waits for the client to close in turn.
inline constexpr std::chrono::seconds kCloseGrace{1};

inline void CloseStream(boost::beast::tcp_stream* stream) {
  boost::beast::error_code ignored;
  stream->socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
  stream->close();
}

// Closes once the client has had all that was sent: the sending side is
// shut, then what the client still sends (pipelined commands or requests)
// is read and dropped until it closes or kCloseGrace passes, and then
// `closed` runs, which closes the socket and keeps its owner alive until
// then. A socket closed with input unread resets the connection, and the
// reset throws away what the client has not yet received: the last
// answers, often the error that ended the connection.
void CloseWhenTaken(boost::beast::tcp_stream* stream, std::function<void()> closed);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_STREAM_CLOSE_H_

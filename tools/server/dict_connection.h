// One DICT client's connection: reads command lines within the line limit
// and the timeouts, hands engine work to the pool, writes the
// answers in order.
#ifndef VOKADIC_TOOLS_SERVER_DICT_CONNECTION_H_
#define VOKADIC_TOOLS_SERVER_DICT_CONNECTION_H_

#include <array>
#include <chrono>
#include <memory>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include "server/connection_registry.h"
#include "server/dict_protocol.h"
#include "server/server_context.h"

namespace vokadic::server {

class DictConnection : public Connection, public std::enable_shared_from_this<DictConnection> {
 public:
  DictConnection(boost::asio::ip::tcp::socket socket, ServerContext* context);
  ~DictConnection() override;
  void Start() override;
  void Shutdown() override;

  // Tells a client over the cap so, and closes.
  static void Refuse(boost::asio::ip::tcp::socket socket, std::chrono::milliseconds timeout);

 private:
  // Answers the complete lines received, one at a time; reads when none is left.
  void Next();
  void Read();
  void Send(std::string text, bool close);
  void Close();

  boost::beast::tcp_stream stream_;
  ServerContext* context_;
  DictProtocol protocol_;
  uint64_t id_ = 0;
  std::array<char, kMaxCommandLine> chunk_{};
  std::string pending_;       // bytes received, not yet a whole line
  bool discarding_ = false;   // skipping the rest of an over-long line
  bool reading_ = false;
  bool stopping_ = false;
  bool closed_ = false;
  std::chrono::steady_clock::time_point lineStarted_;
};

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_DICT_CONNECTION_H_

// The server: the two listeners, the network threads, the signals that
// stop it, and the pool of engine threads that all of them share.
#ifndef VOKADIC_TOOLS_SERVER_SERVER_H_
#define VOKADIC_TOOLS_SERVER_SERVER_H_

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>

#include "server/connection_registry.h"
#include "server/engine_pool.h"
#include "server/server_context.h"

namespace vokadic::server {

class Server {
 public:
  Server(const ServerConfig& config, EnginePool* engine, frontend::LazyHeadwordIndex* headwords,
         const std::string& version);
  ~Server();

  // Binds the listeners; false with `error` saying why. Prints each
  // address listened on, as "DICT on 127.0.0.1:2628" lines, to standard
  // output.
  bool Listen(std::string* error);
  // Serves until SIGINT or SIGTERM, or Stop; returns once every
  // connection has been answered and closed.
  void Run();
  // Stops accepting and asks each connection to finish; any thread.
  void Stop();

 private:
  enum class Protocol { kDict, kHttp };
  bool Bind(const ListenAddress& address, Protocol protocol, std::string* error);
  void Accept(boost::asio::ip::tcp::acceptor* acceptor, Protocol protocol);
  // Runs what the engine threads handed over (their answers).
  void DeliverAnswers();

  boost::asio::io_context io_;
  // The listeners and the stop run here, one at a time.
  boost::asio::strand<boost::asio::io_context::executor_type> strand_;
  ConnectionRegistry registry_;
  frontend::SuggestionCache suggestions_;
  ServerContext context_;
  boost::asio::signal_set signals_;
  std::optional<boost::asio::ip::tcp::acceptor> dictAcceptor_;
  std::optional<boost::asio::ip::tcp::acceptor> httpAcceptor_;
  std::mutex answersLock_;
  std::vector<EnginePool::Job> answers_;
};

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_SERVER_H_

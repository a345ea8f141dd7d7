// The server: the two listeners, the network threads, the signals that
// stop it, and the pool of engines that all of them share.
#ifndef VOKADIC_TOOLS_SERVER_SERVER_H_
#define VOKADIC_TOOLS_SERVER_SERVER_H_

#include <functional>
#include <memory>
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
  Server(const ServerConfig& config, EnginePool* engine, text::LazyHeadwordIndex* headwords,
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
  // The DICT databases, and the dictionaries an HTTP all=1 lists (before
  // Listen); without them, one database on the headwords given.
  void set_databases(const StackDatabases& databases) {
    context_.dictInfo.databases = databases.list();
    context_.dictInfo.whole = databases.whole();
  }
  // What SIGHUP does while serving (set before Run): open the dictionary
  // again and hand it to the engine pool. Runs on the server's strand.
  void set_reload(std::function<void()> reload) { reload_ = std::move(reload); }

 private:
  enum class Protocol { kDict, kHttp };
  // "DICT" or "HTTP", as messages name them.
  static const char* Name(Protocol protocol);
  bool Bind(const ListenAddress& address, Protocol protocol, std::string* error);
  // More acceptors of the socket `first` listens on, one on each other
  // network thread's context.
  bool AddAcceptors(Protocol protocol, boost::asio::ip::tcp::acceptor* first, std::string* error);
  void Accept(boost::asio::ip::tcp::acceptor* acceptor, Protocol protocol);
  // Waits for the next SIGHUP, reloads, and waits again until the stop.
  void AwaitReload();
  // One for each network thread, which alone runs it: a connection lives
  // on the thread that accepted it, so its handlers never wait for or wake
  // another thread.
  std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
  // The signals and the stop run here, one at a time.
  boost::asio::strand<boost::asio::io_context::executor_type> strand_;
  ConnectionRegistry registry_;
  text::SuggestionCache suggestions_;
  ServerContext context_;
  boost::asio::signal_set signals_;
  boost::asio::signal_set reloads_;
  std::function<void()> reload_;
  // Each listening socket is accepted on by one acceptor for each network
  // thread: whichever thread is free takes the next connection, and
  // connections are taken in parallel rather than one after another.
  struct Acceptor {
    Acceptor(boost::asio::io_context& io, Protocol p) : acceptor(io), protocol(p) {}
    boost::asio::ip::tcp::acceptor acceptor;
    Protocol protocol;
  };
  std::vector<std::unique_ptr<Acceptor>> acceptors_;
};

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_SERVER_H_

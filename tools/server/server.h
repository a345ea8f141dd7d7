// The server: the two listeners, the network threads, the signals that
// stop it, and the pool of engines that all of them share.
#ifndef VOKADIC_TOOLS_SERVER_SERVER_H_
#define VOKADIC_TOOLS_SERVER_SERVER_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/signalfd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/strand.hpp>

#include "server/connection_registry.h"
#include "server/engine_pool.h"
#include "server/server_context.h"

namespace vokadic::server {

class Server {
 public:
  // Blocks the signals the server waits for (SIGINT, SIGTERM, SIGHUP) in
  // the calling thread and so in every thread it starts from then on: call
  // it first thing, before any thread is started. They are then taken
  // from a signalfd rather than by a handler, so no thread is ever
  // interrupted for them, and a thread that a fault's handler jumped out
  // of (posix/bus_guard.h) cannot swallow one: under ThreadSanitizer, a
  // handler left that way kept every later signal of its thread pending.
  static void BlockSignals();

  // Answers from `dictionary`'s current load, its lookups on `engine`.
  Server(const ServerConfig& config, EnginePool* engine, const CurrentDictionary* dictionary,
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
  // The server's own parts of the DICT information, which each load of
  // the dictionary copies.
  const DictServerInfo& dict_info() const { return context_.dictInfo; }
  // What SIGHUP does while serving (set before Run): ask for the
  // dictionary to be loaded again. Runs on the server's strand, so it
  // should hand the work on rather than do it.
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
  // Waits for the next signal: SIGHUP reloads and waits again, SIGINT and
  // SIGTERM stop.
  void AwaitSignal();
  // One for each network thread, which alone runs it: a connection lives
  // on the thread that accepted it, so its handlers never wait for or wake
  // another thread.
  std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
  // The signals and the stop run here, one at a time.
  boost::asio::strand<boost::asio::io_context::executor_type> strand_;
  ConnectionRegistry registry_;
  ServerContext context_;
  // A signalfd of the blocked signals, read on the strand.
  boost::asio::posix::stream_descriptor signals_;
  signalfd_siginfo signal_{};
  std::function<void()> reload_;
  // Why the signalfd could not be made (Listen then fails), or empty.
  std::string signalError_;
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

/*
 * Runs the network side: opens the DICT and HTTP listeners, accepts clients, drives the io_context
 * on several threads and winds everything down on a signal or Stop. Listen has to succeed before
 * Run, which accepts on the listeners it opened. The acceptors, the signals and the stop share
 * strand_, while each accepted socket gets a strand of its own. Engine threads pass their finished
 * jobs through answers_, under answersLock_, to be completed on a network thread.
 */
#include "server/server.h"

#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include "server/dict_connection.h"
#include "server/http_connection.h"

namespace vokadic::server {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// How long a refused client gets to take its refusal.
constexpr std::chrono::milliseconds kRefusalTimeout{1000};
// How long the listener rests after a failed accept (out of descriptors,
// most often): the connection waits in the backlog, and retrying at once
// would spin while the failure lasts.
constexpr std::chrono::milliseconds kAcceptRetryDelay{100};

std::string HostName() {
  // Zeroed and one byte longer than gethostname may fill, so the name is terminated even when it
  // is cut short.
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  return name;
}

}  // namespace

Server::Server(const ServerConfig& config, EnginePool* engine,
               frontend::LazyHeadwordIndex* headwords, const std::string& version)
    : strand_(asio::make_strand(io_)), registry_(config.maxConnections), signals_(strand_, SIGINT, SIGTERM) {
  context_.config = config;
  context_.version = version;
  context_.engine = engine;
  context_.headwords = headwords;
  context_.suggestions = &suggestions_;
  context_.dictInfo.headwords = headwords;
  context_.registry = &registry_;
  context_.dictInfo.host = HostName();
  context_.dictInfo.version = version;
  context_.dictInfo.started = std::chrono::steady_clock::now();
  context_.dictInfo.idleTimeout =
      std::chrono::duration_cast<std::chrono::seconds>(config.dictIdleTimeout);
  // The callback holds this and is called from engine threads, so the destructor takes it back.
  engine->SetHandOver([this](EnginePool::Job rest) {
    bool first = false;
    {
      std::lock_guard<std::mutex> lock(answersLock_);
      // An empty list means that no DeliverAnswers is due, since that empties the list under the
      // same lock. If three answers arrive in a burst, the first posts the handler and the other
      // two ride along.
      first = answers_.empty();
      answers_.push_back(std::move(rest));
    }
    // One handler takes every answer handed over until it runs, so the
    // engine threads wake a network thread once per burst, not once per
    // answer.
    if (first) asio::post(io_, [this] { DeliverAnswers(); });
  });
}

// Uses the pool, so the pool must outlive the server.
Server::~Server() { context_.engine->SetHandOver(nullptr); }

void Server::DeliverAnswers() {
  std::vector<EnginePool::Job> ready;
  {
    std::lock_guard<std::mutex> lock(answersLock_);
    // Only the swap happens under the lock; the jobs finish outside it, so engine threads can hand
    // over more meanwhile.
    ready.swap(answers_);
    // Room for the next burst, made here rather than by an engine thread.
    answers_.reserve(ready.capacity());
  }
  // Each goes on to its connection's strand.
  for (EnginePool::Job& rest : ready) rest->Finish();
}

bool Server::Bind(const ListenAddress& address, Protocol protocol, std::string* error) {
  const char* name = protocol == Protocol::kDict ? "DICT" : "HTTP";
  boost::system::error_code failure;
  const asio::ip::address ip = asio::ip::make_address(address.host, failure);
  if (failure) {
    *error = std::string(name) + ": not an IP address: " + address.host;
    return false;
  }
  auto& slot = protocol == Protocol::kDict ? dictAcceptor_ : httpAcceptor_;
  // Built on strand_, so accept handlers never run at the same time as the closing in Stop.
  slot.emplace(strand_);
  tcp::acceptor& acceptor = *slot;
  const tcp::endpoint endpoint(ip, address.port);
  acceptor.open(endpoint.protocol(), failure);
  // Each step runs only if the one before succeeded, so failure keeps the first error. The address
  // option has to be set before bind to have effect; it lets a restarted server bind while old
  // connections linger in TIME_WAIT.
  if (!failure) acceptor.set_option(asio::socket_base::reuse_address(true), failure);
  if (!failure) acceptor.bind(endpoint, failure);
  if (!failure) acceptor.listen(asio::socket_base::max_listen_connections, failure);
  if (failure) {
    *error = std::string(name) + ": cannot listen on " + address.host + ":" +
             std::to_string(address.port) + ": " + failure.message();
    return false;
  }
  // Asked of the socket and not taken from address, because port 0 is replaced by the port the
  // system chose.
  const tcp::endpoint bound = acceptor.local_endpoint();
  // An IPv6 address is bracketed to set its colons apart from the port's, as in "[::1]:8628".
  const std::string host = bound.address().is_v6() ? "[" + bound.address().to_string() + "]"
                                                   : bound.address().to_string();
  std::printf("%s on %s:%u\n", name, host.c_str(), static_cast<unsigned>(bound.port()));
  return true;
}

bool Server::Listen(std::string* error) {
  if (context_.config.dict.enabled && !Bind(context_.config.dict, Protocol::kDict, error)) return false;
  if (context_.config.http.enabled && !Bind(context_.config.http, Protocol::kHttp, error)) return false;
  // Output to a pipe or file is buffered, and Run blocks; a program waiting for these lines would
  // not see them yet.
  std::fflush(stdout);
  return true;
}

void Server::Accept(tcp::acceptor* acceptor, Protocol protocol) {
  // The strand passed here becomes the new socket's executor, so connections run in parallel with
  // each other while each one's handlers take turns. This handler itself runs on the acceptor's
  // strand.
  acceptor->async_accept(asio::make_strand(io_), [this, acceptor, protocol](
                                                     boost::system::error_code error, tcp::socket socket) {
    // Stop has closed the listener. Not accepting again leaves the io_context one piece of work
    // fewer, so that Run can return.
    if (error == asio::error::operation_aborted || !acceptor->is_open()) return;
    if (!error) {
      boost::system::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      // Takes a place under maxConnections before a connection object is made; without one the
      // client is refused.
      if (!registry_.Reserve()) {
        if (protocol == Protocol::kDict) {
          DictConnection::Refuse(std::move(socket), kRefusalTimeout);
        } else {
          HttpConnection::Refuse(std::move(socket), context_);
        }
      } else if (protocol == Protocol::kDict) {
        std::make_shared<DictConnection>(std::move(socket), &context_)->Start();
      } else {
        std::make_shared<HttpConnection>(std::move(socket), &context_)->Start();
      }
    }
    if (!error) {
      // The next accept starts only here or after the rest below, so each listener has one pending
      // at a time.
      Accept(acceptor, protocol);
      return;
    }
    // Out of descriptors or any other failure: accept again after a rest.
    auto rest = std::make_shared<asio::steady_timer>(acceptor->get_executor(), kAcceptRetryDelay);
    // The handler holds the timer, which would otherwise be destroyed on return and cancel its
    // wait. The listener may have been closed during the rest, hence the test.
    rest->async_wait([this, acceptor, protocol, rest](boost::system::error_code) {
      if (acceptor->is_open()) Accept(acceptor, protocol);
    });
  });
}

void Server::Run() {
  signals_.async_wait([this](boost::system::error_code error, int) {
    // An error means that Stop cancelled the wait, not that a signal came.
    if (!error) Stop();
  });
  if (dictAcceptor_) Accept(&*dictAcceptor_, Protocol::kDict);
  if (httpAcceptor_) Accept(&*httpAcceptor_, Protocol::kHttp);
  std::vector<std::thread> threads;
  // Counts from 1 because the calling thread serves too: with networkThreads at 4, three are
  // started here and the caller is the fourth.
  for (int i = 1; i < context_.config.networkThreads; ++i) threads.emplace_back([this] { io_.run(); });
  // Returns once no work is left: listeners closed, signal wait cancelled and connections
  // finished.
  io_.run();
  for (std::thread& t : threads) t.join();
}

void Server::Stop() {
  asio::post(strand_, [this] {
    // Only the first call goes on, so a signal and a call to Stop can coincide.
    if (context_.stopping.exchange(true)) return;
    boost::system::error_code ignored;
    if (dictAcceptor_) dictAcceptor_->close(ignored);
    if (httpAcceptor_) httpAcceptor_->close(ignored);
    // A signal wait still pending would keep the io_context running.
    signals_.cancel(ignored);
    registry_.ShutdownAll();
  });
}

}  // namespace vokadic::server

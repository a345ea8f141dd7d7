#include "server/server.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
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

// One context for each network thread, each run by that thread alone
// (though others, the engine threads among them, may post to it).
std::vector<std::unique_ptr<asio::io_context>> Contexts(int threads) {
  constexpr int kOneThread = 1;
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  for (int i = 0; i < std::max(threads, 1); ++i) contexts.push_back(std::make_unique<asio::io_context>(kOneThread));
  return contexts;
}

// The signals the server waits for.
sigset_t ServerSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  return signals;
}

std::string HostName() {
  // Zeroed and one byte longer than gethostname may fill, so the name is terminated even when it
  // is cut short.
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  return name;
}

// The names a request's Host may give: --allow-host's, and the address
// the HTTP side listens on; on every address, this machine's name.
HostNames AllowedHosts(const ServerConfig& config) {
  std::vector<std::string> names = config.allowedHosts;
  boost::system::error_code failure;
  const asio::ip::address listened = asio::ip::make_address(config.http.host, failure);
  if (!failure && listened.is_unspecified()) {
    names.push_back(HostName());
  } else if (!failure) {
    names.push_back(listened.is_v6() ? "[" + listened.to_string() + "]" : listened.to_string());
  }
  return HostNames(std::move(names));
}

}  // namespace

void Server::BlockSignals() {
  const sigset_t signals = ServerSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

Server::Server(const ServerConfig& config, EnginePool* engine, const CurrentDictionary* dictionary,
               const std::string& version)
    : contexts_(Contexts(config.networkThreads)),
      strand_(asio::make_strand(*contexts_.front())),
      registry_(config.maxConnections),
      signals_(strand_) {
  // Blocked here too, for a caller that did not (they stay unblocked in
  // the threads it started before).
  BlockSignals();
  const sigset_t waited = ServerSignals();
  const int descriptor = signalfd(-1, &waited, SFD_CLOEXEC | SFD_NONBLOCK);
  if (descriptor >= 0) {
    signals_.assign(descriptor);
  } else {
    signalError_ = std::string("cannot wait for signals (signalfd): ") + std::strerror(errno);
  }
  context_.config = config;
  context_.hosts = AllowedHosts(config);
  context_.config.networkThreads = static_cast<int>(contexts_.size());
  context_.version = version;
  context_.engine = engine;
  context_.dictionary = dictionary;
  context_.registry = &registry_;
  context_.dictInfo.host = HostName();
  context_.dictInfo.version = version;
  context_.dictInfo.started = std::chrono::steady_clock::now();
  context_.dictInfo.idleTimeout =
      std::chrono::duration_cast<std::chrono::seconds>(config.dictIdleTimeout);
}

Server::~Server() = default;

const char* Server::Name(Protocol protocol) { return protocol == Protocol::kDict ? "DICT" : "HTTP"; }

bool Server::Bind(const ListenAddress& address, Protocol protocol, std::string* error) {
  const char* name = Name(protocol);
  boost::system::error_code failure;
  const asio::ip::address ip = asio::ip::make_address(address.host, failure);
  if (failure) {
    *error = std::string(name) + ": not an IP address: " + address.host;
    return false;
  }
  acceptors_.push_back(std::make_unique<Acceptor>(*contexts_.front(), protocol));
  tcp::acceptor& acceptor = acceptors_.back()->acceptor;
  const tcp::endpoint endpoint(ip, address.port);
  acceptor.open(endpoint.protocol(), failure);
  if (!failure) acceptor.set_option(asio::socket_base::reuse_address(true), failure);
  if (!failure) acceptor.bind(endpoint, failure);
  if (!failure) acceptor.listen(asio::socket_base::max_listen_connections, failure);
  if (failure) {
    *error = std::string(name) + ": cannot listen on " + address.host + ":" +
             std::to_string(address.port) + ": " + failure.message();
    return false;
  }
  if (!AddAcceptors(protocol, &acceptor, error)) return false;
  const tcp::endpoint bound = acceptor.local_endpoint();
  const std::string host = bound.address().is_v6() ? "[" + bound.address().to_string() + "]"
                                                   : bound.address().to_string();
  std::printf("%s on %s:%u\n", name, host.c_str(), static_cast<unsigned>(bound.port()));
  return true;
}

bool Server::AddAcceptors(Protocol protocol, tcp::acceptor* first, std::string* error) {
  const tcp protocolFamily = first->local_endpoint().protocol();
  for (size_t i = 1; i < contexts_.size(); ++i) {
    // Another descriptor of the same socket for each thread: one listen
    // queue, taken from by whichever acceptor is free.
    const int descriptor = dup(first->native_handle());
    boost::system::error_code failure;
    if (descriptor < 0) {
      failure.assign(errno, boost::system::system_category());
    } else {
      acceptors_.push_back(std::make_unique<Acceptor>(*contexts_[i], protocol));
      acceptors_.back()->acceptor.assign(protocolFamily, descriptor, failure);
      if (failure) close(descriptor);
    }
    if (failure) {
      *error = std::string(Name(protocol)) +
               ": cannot accept on several threads: " + failure.message();
      return false;
    }
  }
  return true;
}

bool Server::Listen(std::string* error) {
  // Without it, SIGTERM would stay blocked and never stop the server.
  if (!signalError_.empty()) {
    *error = signalError_;
    return false;
  }
  if (context_.config.dict.enabled && !Bind(context_.config.dict, Protocol::kDict, error)) return false;
  if (context_.config.http.enabled && !Bind(context_.config.http, Protocol::kHttp, error)) return false;
  std::fflush(stdout);
  return true;
}

void Server::Accept(tcp::acceptor* acceptor, Protocol protocol) {
  // The connection lives on the acceptor's thread.
  acceptor->async_accept(acceptor->get_executor(), [this, acceptor, protocol](
                                                     boost::system::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !acceptor->is_open()) return;
    if (!error) {
      boost::system::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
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
      Accept(acceptor, protocol);
      return;
    }
    // Out of descriptors or any other failure: accept again after a rest.
    auto rest = std::make_shared<asio::steady_timer>(acceptor->get_executor(), kAcceptRetryDelay);
    rest->async_wait([this, acceptor, protocol, rest](boost::system::error_code) {
      if (acceptor->is_open()) Accept(acceptor, protocol);
    });
  });
}

void Server::Run() {
  AwaitSignal();
  for (const auto& one : acceptors_) Accept(&one->acceptor, one->protocol);
  // Network thread i runs context i, and holds engine i when the pool
  // left the engines to them.
  const auto serve = [this](size_t i) {
    context_.engine->Hold(i);
    contexts_[i]->run();
    context_.engine->Release();
  };
  std::vector<std::thread> threads;
  for (size_t i = 1; i < contexts_.size(); ++i) threads.emplace_back(serve, i);
  serve(0);
  for (std::thread& t : threads) t.join();
}

void Server::AwaitSignal() {
  if (!signals_.is_open()) return;
  signals_.async_read_some(asio::buffer(&signal_, sizeof signal_),
                           [this](boost::system::error_code error, size_t bytes) {
                             if (error || context_.stopping) return;
                             if (bytes == sizeof signal_ && signal_.ssi_signo != SIGHUP) {
                               Stop();
                               return;
                             }
                             if (bytes == sizeof signal_ && reload_) reload_();
                             AwaitSignal();
                           });
}

void Server::Stop() {
  asio::post(strand_, [this] {
    if (context_.stopping.exchange(true)) return;
    boost::system::error_code ignored;
    // Each acceptor is closed on its own thread.
    for (const auto& one : acceptors_) {
      asio::post(one->acceptor.get_executor(), [acceptor = &one->acceptor] {
        boost::system::error_code unused;
        acceptor->close(unused);
      });
    }
    signals_.close(ignored);
    registry_.ShutdownAll();
  });
}

}  // namespace vokadic::server

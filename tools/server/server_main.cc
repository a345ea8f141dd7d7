// vokadic-server: the dictionary for other programs. Serves the DICT
// protocol (RFC 2229), an HTTP JSON API and a web page, on loopback unless
// told otherwise, from a pool of engines, each a copy of the library with
// a thread of its own.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "text/engine/engine_library.h"
#include "text/headwords/headword_index.h"
#include "text/engine/host_config.h"
#include "server/engine_pool.h"
#include "server/search_api.h"
#include "server/server.h"
#include "server/server_config.h"

namespace {

using namespace vokadic::server;
using namespace vokadic::frontend;

constexpr int kTrouble = 2;
// Descriptors kept for the listeners, the dictionary files and the rest.
constexpr rlim_t kSpareDescriptors = 64;
constexpr int kMaxNetworkThreads = 64;
constexpr double kMaxTimeoutSeconds = 86400;
constexpr double kMinTimeoutSeconds = 0.01;

constexpr char kExamples[] = R"(Examples:
  vokadic-server                                 DICT on 127.0.0.1:2628, HTTP on 127.0.0.1:8628
  vokadic-server --dict ~/dict                   the dictionary in ~/dict (without --dict:
                                                 the host's choice, see vokadic --info)
  vokadic-server --http-listen off               DICT only
  vokadic-server --dict-listen 127.0.0.1:2629 --http-listen 127.0.0.1:8080
  dict -h 127.0.0.1 apple                        a DICT client's lookup
  curl 'http://127.0.0.1:8628/api/lookup?q=apple'
Open http://127.0.0.1:8628/ in a browser for the dictionary page.
SIGINT or SIGTERM stops the server once the answers under way are sent.)";

std::chrono::milliseconds Milliseconds(double seconds) {
  return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
}

// Room for every connection: the soft descriptor limit raised as far as
// the hard one allows. False when even that is too small.
bool MakeRoomFor(size_t connections, std::string* error) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return true;
  const rlim_t wanted = static_cast<rlim_t>(connections) + kSpareDescriptors;
  if (limit.rlim_cur >= wanted) return true;
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
  setrlimit(RLIMIT_NOFILE, &limit);
  getrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur >= wanted) return true;
  *error = "--max-connections " + std::to_string(connections) + " needs " + std::to_string(wanted) +
           " file descriptors; the limit is " + std::to_string(limit.rlim_cur);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Serves a vokadic dictionary over the DICT protocol (RFC 2229), an HTTP JSON\n"
               "API and a web page.",
               "vokadic-server"};
  app.set_version_flag("--version", "vokadic-server " VOKADIC_SERVER_VERSION);
  app.footer(kExamples);

  ServerConfig config;
  std::vector<std::string> dictionaries;
  std::string dictListen, httpListen;
  double dictIdle = std::chrono::duration<double>(config.dictIdleTimeout).count();
  double httpIdle = std::chrono::duration<double>(config.httpIdleTimeout).count();
  double request = std::chrono::duration<double>(config.requestTimeout).count();
  app.add_option("--dict", dictionaries,
                 "Use the dictionary in DIR (its twelve VOKADIC?.DAT files); given again, a "
                 "stack looked up in order, the first that finds answering")
      ->type_name("DIR")
      ->allow_extra_args(false);
  app.add_option("--dict-listen", dictListen,
                 "DICT address, ADDR:PORT or off (default 127.0.0.1:2628)")
      ->type_name("ADDR:PORT");
  app.add_option("--http-listen", httpListen,
                 "HTTP address, ADDR:PORT or off (default 127.0.0.1:8628)")
      ->type_name("ADDR:PORT");
  app.add_option("--allow-origin", config.allowOrigin,
                 "Let pages from ORIGIN (or *) call the API from a browser")
      ->type_name("ORIGIN");
  app.add_option("--max-connections", config.maxConnections,
                 "Open connections at most, both protocols together (default 1000)")
      ->check(CLI::Range(1, 100000));
  app.add_option("--dict-idle-timeout", dictIdle,
                 "Close a DICT connection after SECONDS without a command (default 300)")
      ->check(CLI::Range(kMinTimeoutSeconds, kMaxTimeoutSeconds))
      ->type_name("SECONDS");
  app.add_option("--http-idle-timeout", httpIdle,
                 "Close a kept-alive HTTP connection after SECONDS without a request (default 30)")
      ->check(CLI::Range(kMinTimeoutSeconds, kMaxTimeoutSeconds))
      ->type_name("SECONDS");
  app.add_option("--request-timeout", request,
                 "A command line or request, once begun, must arrive within SECONDS, and an "
                 "answer be taken within it (default 10)")
      ->check(CLI::Range(kMinTimeoutSeconds, kMaxTimeoutSeconds))
      ->type_name("SECONDS");
  app.add_option("--threads", config.networkThreads,
                 "Network threads (default: the hardware threads, at most " +
                     std::to_string(kMaxEngines) + "; here " + std::to_string(config.networkThreads) +
                     "); as many as the engines, each holds one, otherwise each engine has a "
                     "thread of its own")
      ->check(CLI::Range(1, kMaxNetworkThreads));
  app.add_option("--engines", config.engines,
                 "Engines, each a copy of the library called from one thread (default: as "
                 "many as the network threads' default, here " + std::to_string(config.engines) +
                     "; 1 makes every lookup on one thread)")
      ->check(CLI::Range(1, kMaxEngines));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and --version exit 0, a usage error 2, as with the other tools.
    return app.exit(e) == 0 ? 0 : kTrouble;
  }

  std::string error;
  if ((!dictListen.empty() && !ParseListenAddress(dictListen, &config.dict, &error)) ||
      (!httpListen.empty() && !ParseListenAddress(httpListen, &config.http, &error))) {
    std::fprintf(stderr, "vokadic-server: %s\n", error.c_str());
    return kTrouble;
  }
  if (!config.dict.enabled && !config.http.enabled) {
    std::fprintf(stderr, "vokadic-server: both protocols are off; nothing to serve\n");
    return kTrouble;
  }
  config.dictIdleTimeout = Milliseconds(dictIdle);
  config.httpIdleTimeout = Milliseconds(httpIdle);
  config.requestTimeout = Milliseconds(request);
  if (!MakeRoomFor(config.maxConnections, &error)) {
    std::fprintf(stderr, "vokadic-server: %s\n", error.c_str());
    return kTrouble;
  }

  // The dictionaries the host would use: --dict, VOKADIC_DICT, the config
  // file, the data folder, or the one beside the library.
  const Environment environment = [](const char* name) -> const char* { return std::getenv(name); };
  HostConfig hostConfig;
  if (!ReadHostConfig(ConfigPath(environment), environment, &hostConfig, &error)) {
    std::fprintf(stderr, "vokadic-server: %s\n", error.c_str());
    return kTrouble;
  }
  const DictionaryChoice choice = ChooseDictionaries(dictionaries, hostConfig, environment);
  // Every engine loads each dictionary through a private folder of its own.
  const size_t folders = static_cast<size_t>(config.engines) * std::max<size_t>(choice.folders.size(), 1);
  if (folders > static_cast<size_t>(kMaxPrivateFolders)) {
    std::fprintf(stderr, "vokadic-server: --engines %d with %zu dictionaries needs %zu private folders; "
                 "a process has %d\n", config.engines, choice.folders.size(), folders, kMaxPrivateFolders);
    return kTrouble;
  }
  // Each engine of the pool its own copy of every library of the stack
  // (the first through links), so no two share an engine's state.
  std::vector<std::unique_ptr<EngineStack>> stacks;
  std::vector<EnginePool::Engine> engines;
  for (int i = 0; i < config.engines; ++i) {
    auto stack = std::make_unique<EngineStack>();
    if (!stack->Open(choice.folders, &error, /*ownCopies=*/i > 0)) {
      std::fprintf(stderr, "vokadic-server: %s%s\n", error.c_str(),
                   choice.folders.empty() ? "" : (" (dictionary from " + choice.reason + ")").c_str());
      return kTrouble;
    }
    engines.push_back(stack->searches());
    stacks.push_back(std::move(stack));
  }
  LazyHeadwordIndex headwords(stacks.front()->indexedFolders());
  vokadic::server::ServeSearchFrom(stacks.front()->folders());
  // A client that goes away mid-answer is the server's business, not a
  // reason to end.
  std::signal(SIGPIPE, SIG_IGN);
  {
    // As many network threads as engines: each holds one and makes its
    // own requests' calls, sparing two hand-overs between threads a
    // request. Otherwise the engines have threads of their own.
    const size_t held = config.networkThreads == config.engines ? engines.size() : 0;
    EnginePool pool(engines, held);
    // Read before serving, so that no request waits for them.
    const PhraseOrders orders = stacks.front()->phraseOrders();
    for (const LazyPhraseOrder* order : orders) order->Get();
    pool.set_phrase_orders(orders);
    pool.set_supplements(stacks.front()->supplements());
    // Built after the libraries, so its SIGINT and SIGTERM handling (a
    // graceful stop) replaces the library folders'.
    Server server(config, &pool, &headwords, VOKADIC_SERVER_VERSION);
    if (!server.Listen(&error)) {
      std::fprintf(stderr, "vokadic-server: %s\n", error.c_str());
      return kTrouble;
    }
    for (const std::string& folder : stacks.front()->folders()) {
      std::fprintf(stderr, "vokadic-server: serving %s\n", folder.c_str());
    }
    std::fprintf(stderr, "vokadic-server: %d engines, %d network threads%s\n", config.engines,
                 config.networkThreads, held != 0 ? ", each holding an engine" : "");
    server.Run();
  }
  std::fprintf(stderr, "vokadic-server: stopped\n");
  return 0;
}

// vokadic-server: the dictionary for other programs. Serves the DICT
// protocol (RFC 2229), an HTTP JSON API and a web page, on loopback unless
// told otherwise, from a pool of engines, each a copy of the library with
// a thread of its own.
#include <malloc.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "text/engine/engine_library.h"
#include "text/engine/host_config.h"
#include "text/engine/open_dictionaries.h"
#include "server/descriptor_room.h"
#include "server/dictionary_keeper.h"
#include "server/engine_pool.h"
#include "server/search_api.h"
#include "server/served_dictionary.h"
#include "server/server.h"
#include "server/server_config.h"

namespace {

using namespace vokadic::server;
using namespace vokadic::text;

constexpr int kTrouble = 2;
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
SIGINT or SIGTERM stops the server once the answers under way are sent; SIGHUP
opens the dictionary again (after a new build, or a damaged file restored) and
answers from it (lookups, headword lists, suggestions, phrase orders, search),
each answer wholly from the old or the new, no connection dropped. A build
installed into a served folder is logged once ("dictionary changed on disk");
--reload-on-change reloads it then by itself.)";

std::chrono::milliseconds Milliseconds(double seconds) {
  return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
}

// What the command line says, before it is checked.
struct Arguments {
  ServerConfig config;
  std::vector<std::string> dictionaries;
  std::string dictListen, httpListen;
  double dictIdle = std::chrono::duration<double>(config.dictIdleTimeout).count();
  double httpIdle = std::chrono::duration<double>(config.httpIdleTimeout).count();
  double request = std::chrono::duration<double>(config.requestTimeout).count();
  bool reloadOnChange = false;
};

void AddOptions(CLI::App* app, Arguments* args) {
  app->add_option("--dict", args->dictionaries,
                   "Use the dictionary in DIR (its twelve VOKADIC?.DAT files); given again, a "
                   "stack looked up in order, the first that finds answering")
      ->type_name("DIR")
      ->allow_extra_args(false);
  app->add_option("--dict-listen", args->dictListen,
                   "DICT address, ADDR:PORT or off (default 127.0.0.1:2628)")
      ->type_name("ADDR:PORT");
  app->add_option("--http-listen", args->httpListen,
                   "HTTP address, ADDR:PORT or off (default 127.0.0.1:8628)")
      ->type_name("ADDR:PORT");
  app->add_option("--allow-origin", args->config.allowOrigin,
                   "Let pages from ORIGIN (or *) call the API from a browser")
      ->type_name("ORIGIN");
  app->add_option("--allow-host", args->config.allowedHosts,
                   "Answer HTTP requests whose Host is NAME too (besides the loopback names and "
                   "the listening address); may repeat")
      ->type_name("NAME")
      ->allow_extra_args(false);
  app->add_option("--max-connections", args->config.maxConnections,
                   "Open connections at most, both protocols together (default 1000)")
      ->check(CLI::Range(1, 100000));
  app->add_option("--dict-idle-timeout", args->dictIdle,
                   "Close a DICT connection after SECONDS without a command (default 300)")
      ->check(CLI::Range(kMinTimeoutSeconds, kMaxTimeoutSeconds))
      ->type_name("SECONDS");
  app->add_option("--http-idle-timeout", args->httpIdle,
                   "Close a kept-alive HTTP connection after SECONDS without a request (default 30)")
      ->check(CLI::Range(kMinTimeoutSeconds, kMaxTimeoutSeconds))
      ->type_name("SECONDS");
  app->add_option("--request-timeout", args->request,
                   "A command line or request, once begun, must arrive within SECONDS, and an "
                   "answer be taken within it (default 10)")
      ->check(CLI::Range(kMinTimeoutSeconds, kMaxTimeoutSeconds))
      ->type_name("SECONDS");
  app->add_option("--threads", args->config.networkThreads,
                   "Network threads (default: the hardware threads, at most " +
                       std::to_string(kMaxEngines) + "; here " + std::to_string(args->config.networkThreads) +
                       "); as many as the engines, each holds one, otherwise each engine has a "
                       "thread of its own")
      ->check(CLI::Range(1, kMaxNetworkThreads));
  app->add_option("--engines", args->config.engines,
                   "Engines, each a copy of the library called from one thread (default: as "
                   "many as the network threads' default, here " + std::to_string(args->config.engines) +
                       "; 1 makes every lookup on one thread)")
      ->check(CLI::Range(1, kMaxEngines));
  app->add_flag("--reload-on-change", args->reloadOnChange,
                "Load the dictionary again by itself once a build installed into its folder has "
                "finished (without it, the change is logged and SIGHUP reloads)");
}

// The addresses and timeouts of `args` put into its config; false with
// `error` saying what is wrong.
bool Settle(Arguments* args, std::string* error) {
  ServerConfig& config = args->config;
  if ((!args->dictListen.empty() && !ParseListenAddress(args->dictListen, &config.dict, error)) ||
      (!args->httpListen.empty() && !ParseListenAddress(args->httpListen, &config.http, error))) {
    return false;
  }
  if (!config.dict.enabled && !config.http.enabled) {
    *error = "both protocols are off; nothing to serve";
    return false;
  }
  config.dictIdleTimeout = Milliseconds(args->dictIdle);
  config.httpIdleTimeout = Milliseconds(args->httpIdle);
  config.requestTimeout = Milliseconds(args->request);
  return true;
}

// How many times a reload opens the folders again when a build was
// installed between the engines' open and the headword index's read.
constexpr int kLoadAttempts = 3;

// SIGHUP, or a change seen with --reload-on-change: the chosen dictionaries
// opened again, whole, as many stacks as the pool has slots, with every
// part of a load (server/served_dictionary.h) made from them, and put in
// place of the load served; a folder that cannot be opened, or read,
// leaves the old load as it was, every part of it.
void Reload(const DictionaryChoice& choice, size_t slots, const DictServerInfo& server,
            CurrentDictionary* current, uint64_t* loads) {
  std::string error;
  std::shared_ptr<const ServedDictionary> served;
  for (int attempt = 0; attempt < kLoadAttempts && served == nullptr; ++attempt) {
    auto fresh = std::make_unique<OpenedDictionaries>();
    if (!OpenStacks(choice, slots, fresh.get(), &error)) break;
    served = LoadServedDictionary(std::move(fresh), server, *loads + 1, true, &error);
  }
  if (served == nullptr) {
    std::fprintf(stderr, "vokadic-server: not reloaded, still serving what was loaded before: %s\n",
                 error.c_str());
    return;
  }
  ++*loads;
  vokadic::server::ServeSearchFrom(served->front().folders());
  current->Replace(std::move(served));
  // The old load went with it unless an answer still holds it: what it
  // used is given back to the system rather than kept by the allocator
  // (after repeated reloads of the full dictionary, 90 to 98 MB resident
  // where the server had started with 50 MB).
  malloc_trim(0);
  std::fprintf(stderr, "vokadic-server: reloaded the dictionary\n");
}

// Serves `opened`'s stacks, one an engine of the pool, until a stop.
// `unheld`: the descriptors the process held before it opened `opened`.
int Serve(const ServerConfig& config, bool reloadOnChange, std::unique_ptr<OpenedDictionaries> opened,
          size_t unheld) {
  const DictionaryChoice choice = opened->choice;
  const size_t slots = opened->stacks.size();
  // A client that goes away mid-answer is the server's business, not a
  // reason to end.
  std::signal(SIGPIPE, SIG_IGN);
  {
    // As many network threads as engines: each holds one and makes its
    // own requests' calls, sparing two hand-overs between threads a
    // request. Otherwise the engines have threads of their own.
    const size_t held = config.networkThreads == config.engines ? slots : 0;
    EnginePool pool(slots, held);
    CurrentDictionary current;
    // Its signals are the graceful stop and the reload.
    Server server(config, &pool, &current, VOKADIC_SERVER_VERSION);
    std::string error;
    // Not kept here: a reload lets it go once its last answer is sent.
    const std::vector<std::string> folders = opened->stacks.front()->folders();
    current.Replace(LoadServedDictionary(std::move(opened), server.dict_info(), 0, false, &error));
    vokadic::server::ServeSearchFrom(folders);
    const size_t heldNow = OpenDescriptors();
    const size_t dictionaryDescriptors = heldNow > unheld ? heldNow - unheld : 0;
    uint64_t loads = 0;
    DictionaryKeeper keeper(
        [&] { Reload(choice, slots, server.dict_info(), &current, &loads); }, &current, reloadOnChange);
    server.set_reload([&keeper] { keeper.RequestReload(); });
    // Counted once the engines and listeners hold theirs.
    if (!server.Listen(&error) ||
        !MakeRoomForConnections(config.maxConnections, dictionaryDescriptors, &error)) {
      std::fprintf(stderr, "vokadic-server: %s\n", error.c_str());
      return kTrouble;
    }
    for (const std::string& folder : folders) {
      std::fprintf(stderr, "vokadic-server: serving %s\n", folder.c_str());
    }
    std::fprintf(stderr, "vokadic-server: %d engines, %d network threads%s\n", config.engines,
                 config.networkThreads, held != 0 ? ", each holding an engine" : "");
    server.Run();
  }
  std::fprintf(stderr, "vokadic-server: stopped\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread is started, so that none of them takes these.
  Server::BlockSignals();
  CLI::App app{"Serves a vokadic dictionary over the DICT protocol (RFC 2229), an HTTP JSON\n"
               "API and a web page.",
               "vokadic-server"};
  app.set_version_flag("--version", "vokadic-server " VOKADIC_SERVER_VERSION);
  app.footer(kExamples);
  Arguments args;
  AddOptions(&app, &args);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and --version exit 0, a usage error 2, as with the other tools.
    return app.exit(e) == 0 ? 0 : kTrouble;
  }
  // The dictionaries the host would use (--dict, VOKADIC_DICT, the config
  // file, the data folder, or the one beside the library), each engine of
  // the pool a stack of its own, so no two share an engine's state.
  const size_t unheld = OpenDescriptors();
  const Environment environment = [](const char* name) -> const char* { return std::getenv(name); };
  HostConfig hostConfig;
  auto opened = std::make_unique<OpenedDictionaries>();
  std::string error;
  if (!Settle(&args, &error) ||
      !ReadHostConfig(ConfigPath(environment), environment, &hostConfig, &error) ||
      !ChooseAndOpen(args.dictionaries, hostConfig, environment, static_cast<size_t>(args.config.engines),
                     opened.get(), &error)) {
    std::fprintf(stderr, "vokadic-server: %s\n", error.c_str());
    return kTrouble;
  }
  return Serve(args.config, args.reloadOnChange, std::move(opened), unheld);
}

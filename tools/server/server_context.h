// What every connection of the server shares.
#ifndef VOKADIC_TOOLS_SERVER_SERVER_CONTEXT_H_
#define VOKADIC_TOOLS_SERVER_SERVER_CONTEXT_H_

#include <atomic>
#include <cstdint>
#include <string>

#include "text/headwords/headword_index.h"
#include "text/suggest/suggestion_cache.h"
#include "server/connection_registry.h"
#include "server/dict_protocol.h"
#include "server/engine_pool.h"
#include "server/http_head.h"
#include "server/server_config.h"

namespace vokadic::server {

struct ServerContext {
  ServerConfig config;
  // What a request's Host may name.
  HostNames hosts;
  std::string version;
  EnginePool* engine = nullptr;
  text::LazyHeadwordIndex* headwords = nullptr;
  // Recent misses' suggestions, shared by the network threads.
  text::SuggestionCache* suggestions = nullptr;
  ConnectionRegistry* registry = nullptr;
  DictServerInfo dictInfo;
  std::atomic<uint64_t> dictSessions{0};  // numbers the msg-ids
  std::atomic<bool> stopping{false};
};

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_SERVER_CONTEXT_H_

// What every connection of the server shares.
#ifndef VOKADIC_TOOLS_SERVER_SERVER_CONTEXT_H_
#define VOKADIC_TOOLS_SERVER_SERVER_CONTEXT_H_

#include <atomic>
#include <cstdint>
#include <string>

#include "server/connection_registry.h"
#include "server/dict_protocol.h"
#include "server/engine_pool.h"
#include "server/http_head.h"
#include "server/served_dictionary.h"
#include "server/server_config.h"

namespace vokadic::server {

struct ServerContext {
  ServerConfig config;
  // What a request's Host may name.
  HostNames hosts;
  std::string version;
  EnginePool* engine = nullptr;
  // What the answers are made from: each request takes the current load.
  const CurrentDictionary* dictionary = nullptr;
  ConnectionRegistry* registry = nullptr;
  // The server's own parts of the DICT information (host, version, start,
  // timeout); each load's copy adds its databases.
  DictServerInfo dictInfo;
  std::atomic<uint64_t> dictSessions{0};  // numbers the msg-ids
  std::atomic<bool> stopping{false};
};

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_SERVER_CONTEXT_H_

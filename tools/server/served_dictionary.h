// One load of the chosen dictionaries: everything an answer reads of them,
// made together and replaced together. Each request takes the load that is
// current when it begins and makes its whole answer from it: the engines'
// calls, the headword lists of MATCH and the suggestions, the phrase
// orders, the databases DICT names. A reload (SIGHUP) makes a new load
// beside the old one and puts it in place at once; the old one goes when
// the last answer made from it is sent.
#ifndef VOKADIC_TOOLS_SERVER_SERVED_DICTIONARY_H_
#define VOKADIC_TOOLS_SERVER_SERVED_DICTIONARY_H_

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/dict_databases.h"
#include "server/dict_protocol.h"
#include "server/engine_lookup.h"
#include "server/engine_pool.h"
#include "text/engine/open_dictionaries.h"
#include "text/headwords/headword_index.h"
#include "text/suggest/suggestion_cache.h"

namespace vokadic::server {

struct ServedDictionary {
  // The stacks the engines are of, one for each slot of the pool.
  std::unique_ptr<text::OpenedDictionaries> opened;
  std::unique_ptr<text::LazyHeadwordIndex> headwords;
  std::unique_ptr<StackDatabases> databases;
  std::unique_ptr<EngineSet> engines;
  // The server's own parts (host, version, ...) and this load's databases.
  DictServerInfo info;
  // Recent misses' suggestions from these headwords, shared by the network
  // threads.
  mutable text::SuggestionCache suggestions;

  // The first stack, whose folders and files stand for every stack's.
  const text::EngineStack& front() const { return *opened->stacks.front(); }
  // Whether every engine's held files are still the files at their paths
  // (no build has been installed since the load).
  bool FilesAreCurrent() const;
};

// The load of `opened` (as many stacks as the pool has slots), numbered
// `load`, with `server`'s parts of the DICT information. With `readNow`
// the stack's headword and phrase lists are read at once, and a failure to
// read them, or a build installed since the engines were opened, is the
// failure of the load: nullptr, `error` saying why. Otherwise they are
// read when first used. The phrase orders are read either way, so that no request
// waits for them.
std::shared_ptr<const ServedDictionary> LoadServedDictionary(std::unique_ptr<text::OpenedDictionaries> opened,
                                                             const DictServerInfo& server, uint64_t load,
                                                             bool readNow, std::string* error);

// The engines of `served`, keeping all of it while they are in use (its
// count taken over, not raised).
inline Engines EnginesOf(std::shared_ptr<const ServedDictionary> served) {
  const EngineSet* engines = served->engines.get();
  return Engines(std::move(served), engines);
}

// The load that is current; any thread.
class CurrentDictionary {
 public:
  std::shared_ptr<const ServedDictionary> Get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return served_;
  }
  // Puts `served` in place of the current load, for every request begun
  // from now on.
  void Replace(std::shared_ptr<const ServedDictionary> served) {
    std::shared_ptr<const ServedDictionary> old;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      old = std::exchange(served_, std::move(served));
    }
    // The old load goes here, outside the lock, if no answer holds it.
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const ServedDictionary> served_;
};

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_SERVED_DICTIONARY_H_

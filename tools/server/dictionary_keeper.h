// The thread that loads the dictionary again when asked (SIGHUP), and that
// looks at the chosen folders for a build installed into them since the
// current load: it says so on the log once, and with reload-on-change
// loads the new build itself once its install has finished.
//
// The look is a stamp check rather than a watch of the folders' events:
// every kWatchInterval it stats each held file's path and the install
// marker (13 calls a folder, docs/server.md), which sees a folder's files
// renamed over as well as a link to the folder turned to another one (as
// scripts/open-dictionary.sh installs), where an inotify watch of the
// folder would see only the first, and works on file systems that report
// no events.
#ifndef VOKADIC_TOOLS_SERVER_DICTIONARY_KEEPER_H_
#define VOKADIC_TOOLS_SERVER_DICTIONARY_KEEPER_H_

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/served_dictionary.h"

namespace vokadic::server {

inline constexpr std::chrono::milliseconds kWatchInterval{500};

// What the files at the folders' paths are now: each data file's device
// and inode, "-" for one that is not there.
std::string StampsAtPaths(const std::vector<std::string>& folders);
// Whether an install into one of `folders` is under way (or was cut
// short): its marker is there.
bool InstallUnderWay(const std::vector<std::string>& folders);

class DictionaryKeeper {
 public:
  // `reload` loads the dictionary again and puts it in place of the
  // current load of `current`, or keeps the old one, saying which on the
  // log; it runs on the keeper's thread alone, one at a time.
  DictionaryKeeper(std::function<void()> reload, const CurrentDictionary* current, bool reloadOnChange,
                   std::chrono::milliseconds interval = kWatchInterval);
  // Ends the thread, after a reload under way.
  ~DictionaryKeeper();
  DictionaryKeeper(const DictionaryKeeper&) = delete;
  DictionaryKeeper& operator=(const DictionaryKeeper&) = delete;

  // Asks for a reload; any thread, at once.
  void RequestReload();

 private:
  void Loop();
  // The look at the folders: a change not seen before is logged, and
  // reloaded when told to.
  void Look();

  std::function<void()> reload_;
  const CurrentDictionary* current_;
  bool reloadOnChange_;
  std::chrono::milliseconds interval_;
  // The stamps of the last change logged, so that it is logged once.
  std::string noticed_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool asked_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: started once the rest is built
};

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_DICTIONARY_KEEPER_H_

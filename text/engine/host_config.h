// Where a host finds its dictionaries when no --dict is given, and the
// output defaults a user keeps: the config file, VOKADIC_DICT, the XDG
// data folder, then the dictionary beside the library.
#ifndef VOKADIC_TOOLS_FRONTEND_HOST_CONFIG_H_
#define VOKADIC_TOOLS_FRONTEND_HOST_CONFIG_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vokadic::text {

// Reads an environment variable: null when it is unset. Tests pass their
// own; hosts pass std::getenv.
using Environment = std::function<const char*(const char*)>;

// The settings of the config file. It holds one setting a line,
// "name = value"; blank lines and text after # are ignored:
//   dictionary = FOLDER      may repeat: a stack, looked up in order
//   json = yes|no            print JSON
//   related = yes|no         append the related phrases to lookups
//   all = yes|no             a lookup shows every dictionary's answer
//   suggestions = N          at most N suggestions for a miss (0 to 100)
// A FOLDER beginning with ~/ is under $HOME; a relative one is taken from
// the config file's folder.
struct HostConfig {
  std::string path;     // the file read, or that would have been
  bool present = false;
  std::vector<std::string> dictionaries;
  std::optional<bool> json;
  std::optional<bool> related;
  std::optional<bool> all;
  std::optional<int> suggestions;
};

inline constexpr int kMaxSuggestions = 100;
// The largest config file read; a larger one is refused, not read.
inline constexpr uintmax_t kMaxConfigBytes = uintmax_t{1} << 20;

// A file of settings or history, opened without waiting (a FIFO would
// block) and read only when it is a regular file of at most a limit:
// /dev/zero, a FIFO or a file of gigabytes must not be read into memory.
enum class SmallFile { kMissing, kFits, kRefused };
// Opens `path` and checks it; with kFits, `*descriptor` is the open file
// (the caller closes it), otherwise -1. `what` names it in `error`
// ("the config file").
SmallFile OpenSmallFile(const std::string& path, uintmax_t limit, const char* what, int* descriptor,
                        std::string* error);
// OpenSmallFile, then its contents read into `contents`.
SmallFile ReadSmallFile(const std::string& path, uintmax_t limit, const char* what, std::string* contents,
                        std::string* error);

// $XDG_CONFIG_HOME/vokadic/config, or ~/.config/vokadic/config.
std::string ConfigPath(const Environment& environment);
// $XDG_DATA_HOME/vokadic, or ~/.local/share/vokadic: a dictionary
// installed for this user.
std::string DataFolder(const Environment& environment);
// The absolute folders of $XDG_DATA_DIRS (/usr/local/share:/usr/share
// when unset), in order: where a dictionary for every user is looked for.
std::vector<std::string> SystemDataFolders(const Environment& environment);
// $XDG_STATE_HOME/vokadic, or ~/.local/state/vokadic: the prompt's
// history.
std::string StateFolder(const Environment& environment);
// $XDG_CACHE_HOME/vokadic, or ~/.cache/vokadic: what can be made again
// (the headword indexes); empty when neither is set.
std::string CacheFolder(const Environment& environment);

// Reads the config file at `path`. A missing file is no error (`present`
// stays false); a line that is not a known setting is, `error` naming the
// file and line, and so is a file that OpenSmallFile refuses (a link
// loop, not a regular file, larger than kMaxConfigBytes) or a NUL byte.
bool ReadHostConfig(const std::string& path, const Environment& environment, HostConfig* config,
                    std::string* error);

// The dictionaries to use and why.
struct DictionaryChoice {
  // Empty for the dictionary beside the library.
  std::vector<std::string> folders;
  std::string reason;  // "--dict", "VOKADIC_DICT", "the config file ...", ...
};

// The first of: the --dict folders; VOKADIC_DICT (folders separated by
// ':'); the config file's dictionaries; the data folder, when it holds a
// word table; the first DIR/vokadic/dictionary of SystemDataFolders that
// holds one (with its extra/ supplement after it when that holds one);
// the dictionary beside the library.
DictionaryChoice ChooseDictionaries(const std::vector<std::string>& flagFolders,
                                    const HostConfig& config, const Environment& environment);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_HOST_CONFIG_H_

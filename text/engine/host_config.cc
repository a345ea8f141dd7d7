#include "text/engine/host_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "store/format.h"

namespace vokadic::text {
namespace {

namespace fs = std::filesystem;

constexpr char kFolderName[] = "vokadic";
constexpr char kConfigName[] = "config";
constexpr char kListSeparator = ':';
constexpr char kComment = '#';
constexpr char kWhitespace[] = " \t\r";
constexpr size_t kReadChunk = 65536;
// A dictionary installed for every user (a package's) sits in
// DIR/vokadic/dictionary for a DIR of $XDG_DATA_DIRS, with a supplement
// in its extra/ folder asked after it.
constexpr char kSystemDictionaryName[] = "dictionary";
constexpr char kSupplementName[] = "extra";
constexpr char kDefaultDataDirs[] = "/usr/local/share:/usr/share";

// The non-empty items of a ':'-separated list.
std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t end; start <= list.size(); start = end + 1) {
    end = list.find(kListSeparator, start);
    if (end == std::string::npos) end = list.size();
    if (end > start) items.push_back(list.substr(start, end - start));
  }
  return items;
}

std::string Variable(const Environment& environment, const char* name) {
  const char* value = environment(name);
  return value == nullptr ? std::string() : std::string(value);
}

// $VARIABLE/vokadic, or $HOME/FALLBACK/vokadic, as the XDG base folders
// are found; a relative $VARIABLE is ignored, as the XDG rules say.
std::string BaseFolder(const Environment& environment, const char* variable,
                       const char* fallback) {
  const std::string set = Variable(environment, variable);
  if (!set.empty() && set[0] == '/') return (fs::path(set) / kFolderName).string();
  return (fs::path(Variable(environment, "HOME")) / fallback / kFolderName).string();
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(kWhitespace);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

std::optional<bool> ParseYesNo(const std::string& value) {
  if (value == "yes" || value == "true" || value == "on" || value == "1") return true;
  if (value == "no" || value == "false" || value == "off" || value == "0") return false;
  return std::nullopt;
}

std::string ExpandFolder(const std::string& value, const fs::path& base,
                         const Environment& environment) {
  if (value == "~" || value.rfind("~/", 0) == 0) {
    return Variable(environment, "HOME") + value.substr(1);
  }
  const fs::path path(value);
  return path.is_absolute() ? value : (base / path).lexically_normal().string();
}

}  // namespace

std::string ConfigPath(const Environment& environment) {
  return (fs::path(BaseFolder(environment, "XDG_CONFIG_HOME", ".config")) / kConfigName).string();
}

std::string DataFolder(const Environment& environment) {
  return BaseFolder(environment, "XDG_DATA_HOME", ".local/share");
}

std::vector<std::string> SystemDataFolders(const Environment& environment) {
  std::string list = Variable(environment, "XDG_DATA_DIRS");
  if (list.empty()) list = kDefaultDataDirs;
  std::vector<std::string> folders;
  // A relative entry is ignored, as the XDG rules say.
  for (std::string& folder : SplitList(list)) {
    if (folder[0] == '/') folders.push_back(std::move(folder));
  }
  return folders;
}

std::string StateFolder(const Environment& environment) {
  return BaseFolder(environment, "XDG_STATE_HOME", ".local/state");
}

std::string CacheFolder(const Environment& environment) {
  const std::string set = Variable(environment, "XDG_CACHE_HOME");
  if ((set.empty() || set[0] != '/') && Variable(environment, "HOME").empty()) return {};
  return BaseFolder(environment, "XDG_CACHE_HOME", ".cache");
}

SmallFile OpenSmallFile(const std::string& path, uintmax_t limit, const char* what, int* descriptor,
                        std::string* error) {
  *descriptor = -1;
  const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (file < 0) {
    const int failure = errno;
    if (failure == ENOENT || failure == ENOTDIR) return SmallFile::kMissing;
    *error = std::string(what) + " " + path +
             (failure == ELOOP ? " is a loop of symbolic links" : " cannot be read: " + std::string(std::strerror(failure)));
    return SmallFile::kRefused;
  }
  struct stat status {};
  const bool regular = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
  if (!regular || static_cast<uintmax_t>(status.st_size) > limit) {
    close(file);
    *error = std::string(what) + " " + path +
             (!regular ? " is not a regular file" : " is larger than " + std::to_string(limit) + " bytes") +
             "; not read";
    return SmallFile::kRefused;
  }
  *descriptor = file;
  return SmallFile::kFits;
}

SmallFile ReadSmallFile(const std::string& path, uintmax_t limit, const char* what, std::string* contents,
                        std::string* error) {
  int file = -1;
  const SmallFile opened = OpenSmallFile(path, limit, what, &file, error);
  if (opened != SmallFile::kFits) return opened;
  contents->clear();
  char chunk[kReadChunk];
  for (;;) {
    const ssize_t n = read(file, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::string(what) + " " + path + " cannot be read: " + std::strerror(errno);
      close(file);
      return SmallFile::kRefused;
    }
    if (n == 0) break;
    // A file that grew past the limit since it was measured.
    if (contents->size() + static_cast<size_t>(n) > limit) {
      *error = std::string(what) + " " + path + " is larger than " + std::to_string(limit) + " bytes; not read";
      close(file);
      return SmallFile::kRefused;
    }
    contents->append(chunk, static_cast<size_t>(n));
  }
  close(file);
  return SmallFile::kFits;
}

bool ReadHostConfig(const std::string& path, const Environment& environment, HostConfig* config,
                    std::string* error) {
  config->path = path;
  std::string text;
  const SmallFile read = ReadSmallFile(path, kMaxConfigBytes, "the config file", &text, error);
  if (read == SmallFile::kMissing) return true;
  if (read == SmallFile::kRefused) return false;
  std::istringstream in(text);
  config->present = true;
  const fs::path base = fs::path(path).parent_path();
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = path + " line " + std::to_string(number) + ": ";
    const std::string setting = Trim(line.substr(0, line.find(kComment)));
    if (setting.empty()) continue;
    const size_t equals = setting.find('=');
    if (equals == std::string::npos) {
      *error = where + "expected NAME = VALUE";
      return false;
    }
    const std::string name = Trim(setting.substr(0, equals));
    const std::string value = Trim(setting.substr(equals + 1));
    if (name.find('\0') != std::string::npos) {
      *error = where + "a NUL byte in a setting's name";
      return false;
    }
    if (value.find('\0') != std::string::npos) {
      *error = where + "a NUL byte in the value of " + name;
      return false;
    }
    if (value.empty()) {
      *error = where + name + " has no value";
      return false;
    }
    if (name == "dictionary") {
      config->dictionaries.push_back(ExpandFolder(value, base, environment));
    } else if (name == "json" || name == "related" || name == "all") {
      const std::optional<bool> yes = ParseYesNo(value);
      if (!yes) {
        *error = where + name + " is yes or no, not \"" + value + "\"";
        return false;
      }
      (name == "json" ? config->json : name == "related" ? config->related : config->all) = yes;
    } else if (name == "suggestions") {
      int count = -1;
      const auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), count);
      if (failed != std::errc() || end != value.data() + value.size() || count < 0 ||
          count > kMaxSuggestions) {
        *error = where + "suggestions is a number from 0 to " + std::to_string(kMaxSuggestions);
        return false;
      }
      config->suggestions = count;
    } else {
      *error = where + "unknown setting \"" + name + "\"";
      return false;
    }
  }
  return true;
}

DictionaryChoice ChooseDictionaries(const std::vector<std::string>& flagFolders,
                                    const HostConfig& config, const Environment& environment) {
  if (!flagFolders.empty()) return {flagFolders, "--dict"};
  const std::string list = Variable(environment, "VOKADIC_DICT");
  if (!list.empty()) {
    DictionaryChoice choice{SplitList(list), "VOKADIC_DICT"};
    if (!choice.folders.empty()) return choice;
  }
  if (!config.dictionaries.empty()) return {config.dictionaries, config.path};
  const std::string data = DataFolder(environment);
  std::error_code failure;
  if (fs::exists(fs::path(data) / kWordTableFile, failure)) return {{data}, "the data folder"};
  for (const std::string& folder : SystemDataFolders(environment)) {
    const fs::path dictionary = fs::path(folder) / kFolderName / kSystemDictionaryName;
    if (!fs::exists(dictionary / kWordTableFile, failure)) continue;
    DictionaryChoice choice{{dictionary.string()}, "the system data folder"};
    const fs::path supplement = dictionary / kSupplementName;
    if (fs::exists(supplement / kWordTableFile, failure)) choice.folders.push_back(supplement.string());
    return choice;
  }
  return {{}, "the dictionary beside the library"};
}

}  // namespace vokadic::text

#include "data_files/data_files.h"

#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vokadic::data_files {

namespace fs = std::filesystem;

bool IsFolder(const std::string& directory, std::string* why) {
  struct stat info {};
  if (stat(directory.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    *why = directory + " is not a folder";
    return false;
  }
  if (errno == ENOENT) {
    *why = directory + " does not exist";
  } else if (errno == ENAMETOOLONG) {
    // The path, not the folder, is at fault: say so, and show only its start.
    constexpr size_t kShown = 60;
    *why = "the path " + directory.substr(0, kShown) + "... is over-long (" +
           (directory.size() >= PATH_MAX
                ? std::to_string(directory.size()) + " bytes; at most " +
                      std::to_string(PATH_MAX - 1) + " fit)"
                : "a name in it has more than " + std::to_string(NAME_MAX) + " bytes)");
  } else {
    *why = "cannot reach " + directory + ": " + std::strerror(errno);
  }
  return false;
}

bool LoadDataFiles(const std::string& directory, DataFiles* files, std::string* error) {
  std::error_code failure;
  if (!IsFolder(directory, error)) return false;
  for (size_t i = 0; i < kDataFileCount; ++i) {
    const fs::path path = fs::path(directory) / kDataFileNames[i];
    files->bytes[i].clear();
    files->present[i] = false;
    if (!fs::exists(path, failure)) {
      files->absence[i] = "missing";
      continue;
    }
    if (!fs::is_regular_file(path, failure)) {
      files->absence[i] = "not a regular file";
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    files->bytes[i].assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad() || !in.is_open()) {
      files->bytes[i].clear();
      files->absence[i] = "cannot be read";
      continue;
    }
    files->present[i] = true;
  }
  return true;
}

}  // namespace vokadic::data_files

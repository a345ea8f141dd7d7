#include "audit/data_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vokadic::audit {

namespace fs = std::filesystem;

bool LoadDataFiles(const std::string& directory, DataFiles* files, std::string* error) {
  std::error_code failure;
  if (!fs::is_directory(directory, failure)) {
    *error = fs::exists(directory, failure) ? directory + " is not a folder"
                                            : directory + " does not exist";
    return false;
  }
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

}  // namespace vokadic::audit

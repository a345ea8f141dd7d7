#include "host/program_path.h"

#include <unistd.h>

#include <filesystem>
#include <string_view>

namespace vokadic::host {

std::string FindProgram(const char* name, const char* path) {
  std::string_view folders = path != nullptr ? path : "";
  while (!folders.empty()) {
    const size_t colon = folders.find(':');
    const std::filesystem::path candidate =
        std::filesystem::path(std::string(folders.substr(0, colon))) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return {};
}

}  // namespace vokadic::host

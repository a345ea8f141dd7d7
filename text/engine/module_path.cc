#include "text/engine/module_path.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "text/engine/host_system.h"

namespace vokadic::text {

std::string SharedModuleFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&SharedModuleFolder), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  namespace fs = std::filesystem;
  std::error_code failure;
  const fs::path module = fs::canonical(info.dli_fname, failure);
  if (failure || !module.is_absolute()) return {};
  const std::string program = ExecutablePath();
  if (!program.empty() && fs::equivalent(module, program, failure)) return {};
  return module.parent_path().string();
}

}  // namespace vokadic::text

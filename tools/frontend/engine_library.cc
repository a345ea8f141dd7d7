#include "frontend/engine_library.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "audit/folder_probe.h"
#include "store/format.h"

namespace vokadic::frontend {
namespace {

namespace fs = std::filesystem;

// Where the library stands relative to this program: as installed, and in
// the build tree. Both are set by the build.
constexpr const char* kLibraryFolders[] = {VOKADIC_FRONTEND_INSTALLED_LIBRARY_DIR,
                                           VOKADIC_FRONTEND_BUILD_LIBRARY_DIR};
constexpr char kLibraryName[] = VOKADIC_FRONTEND_LIBRARY_NAME;
constexpr char kEntryPoint[] = "SearchWords";

// Tries the folders in the order of kLibraryFolders, so an installed library is taken before one
// in the build tree. A relative folder counts from the program's own folder, not the working
// directory; an absolute one replaces it.
bool FindLibrary(std::string* path, std::string* error) {
  const std::string self = ExecutablePath();
  if (self.empty()) {
    *error = "cannot tell where this program stands, so cannot find " + std::string(kLibraryName);
    return false;
  }
  std::string tried;
  std::error_code ignored;
  for (const char* folder : kLibraryFolders) {
    const fs::path candidate = (fs::path(self).parent_path() / folder / kLibraryName).lexically_normal();
    // With an error code this overload does not throw: a candidate that cannot be examined counts
    // as absent, and the search goes on.
    if (fs::is_regular_file(candidate, ignored)) {
      *path = candidate.string();
      return true;
    }
    tried += "\n  " + candidate.string();
  }
  *error = "cannot find the engine library; looked for" + tried;
  return false;
}

}  // namespace

bool EngineLibrary::Open(const std::string& dictionaryFolder, std::string* error) {
  if (!FindLibrary(&libraryPath_, error)) return false;
  std::string loadPath = libraryPath_;
  std::string why;
  std::error_code failure;
  if (dictionaryFolder.empty()) {
    dictionaryFolder_ = fs::path(libraryPath_).parent_path().string();
    if (!audit::ProbeDictionaryFolder(dictionaryFolder_, &why)) {
      *error = "no dictionary beside the library " + libraryPath_ + ": " + why +
               "\n(build or install the sample dictionary, or pass --dict DIR)";
      return false;
    }
  } else {
    dictionaryFolder_ = dictionaryFolder;
    if (!audit::ProbeDictionaryFolder(dictionaryFolder, &why)) {
      *error = why;
      return false;
    }
    const fs::path library = fs::canonical(libraryPath_, failure);
    const fs::path data = fs::canonical(dictionaryFolder, failure);
    if (failure) {
      *error = "cannot resolve " + dictionaryFolder + ": " + failure.message();
      return false;
    }
    if (!staging_.Create(error) ||
        !staging_.Link(library.string(), kLibraryName, error)) {
      return false;
    }
    for (const char* name : kDataFileNames) {
      if (!staging_.Link((data / name).string(), name, error)) return false;
    }
    loadPath = staging_.path() + "/" + kLibraryName;
  }
  if (!library_.Load(loadPath, error)) return false;
  search_ = reinterpret_cast<SearchFunction>(library_.Symbol(kEntryPoint));
  if (search_ == nullptr) {
    *error = libraryPath_ + " does not export " + kEntryPoint;
    return false;
  }
  return true;
}

}  // namespace vokadic::frontend

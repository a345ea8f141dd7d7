#include "text/engine/engine_library.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "data_files/folder_probe.h"
#include "text/engine/module_path.h"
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

bool FindLibrary(std::string* path, std::string* error) {
  // A shared library of ours has the engine beside it, whatever program
  // loaded it.
  std::error_code missing;
  const std::string module = SharedModuleFolder();
  if (!module.empty() && fs::is_regular_file(fs::path(module) / kLibraryName, missing)) {
    *path = (fs::path(module) / kLibraryName).string();
    return true;
  }
  const std::string self = ExecutablePath();
  if (self.empty()) {
    *error = "cannot tell where this program stands, so cannot find " + std::string(kLibraryName);
    return false;
  }
  std::string tried;
  std::error_code ignored;
  for (const char* folder : kLibraryFolders) {
    const fs::path candidate = (fs::path(self).parent_path() / folder / kLibraryName).lexically_normal();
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

bool EngineLibrary::Open(const std::string& dictionaryFolder, std::string* error, bool ownCopy) {
  if (!FindLibrary(&libraryPath_, error)) return false;
  std::string loadPath = libraryPath_;
  std::string why;
  std::error_code failure;
  if (dictionaryFolder.empty()) {
    dictionaryFolder_ = fs::path(libraryPath_).parent_path().string();
    if (!data_files::ProbeDictionaryFolder(dictionaryFolder_, &why)) {
      *error = "no dictionary beside the library " + libraryPath_ + ": " + why +
               "\n(build or install the sample dictionary, or pass --dict DIR)";
      return false;
    }
  } else {
    dictionaryFolder_ = dictionaryFolder;
    if (!data_files::ProbeDictionaryFolder(dictionaryFolder, &why)) {
      *error = why;
      return false;
    }
  }
  // A copy of the library needs a folder of its own even for the
  // dictionary beside the library, since the engine reads the files
  // beside the file it was loaded from.
  if (!dictionaryFolder.empty() || ownCopy) {
    const fs::path library = fs::canonical(libraryPath_, failure);
    const fs::path data = fs::canonical(dictionaryFolder_, failure);
    if (failure) {
      *error = "cannot resolve " + dictionaryFolder_ + ": " + failure.message();
      return false;
    }
    if (!staging_.Create(error)) return false;
    if (ownCopy ? !staging_.Copy(library.string(), kLibraryName, error)
                : !staging_.Link(library.string(), kLibraryName, error)) {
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
  phraseOrder_ = std::make_unique<LazyPhraseOrder>(dictionaryFolder_);
  std::error_code unreadable;
  supplement_ = !dictionaryFolder_.empty() &&
                std::filesystem::is_regular_file(dictionaryFolder_ + "/" + kSupplementFileName, unreadable);
  return true;
}

bool EngineStack::Open(const std::vector<std::string>& folders, std::string* error, bool ownCopies) {
  engines_.clear();
  const std::vector<std::string> each = folders.empty() ? std::vector<std::string>{""} : folders;
  for (size_t i = 0; i < each.size(); ++i) {
    auto engine = std::make_unique<EngineLibrary>();
    if (!engine->Open(each[i], error, /*ownCopy=*/ownCopies || i > 0)) return false;
    engines_.push_back(std::move(engine));
  }
  return true;
}

std::vector<SearchFunction> EngineStack::searches() const {
  std::vector<SearchFunction> out;
  for (const auto& engine : engines_) out.push_back(engine->search());
  return out;
}

PhraseOrders EngineStack::phraseOrders() const {
  PhraseOrders out;
  for (const auto& engine : engines_) out.push_back(&engine->phraseOrder());
  return out;
}

std::vector<bool> EngineStack::supplements() const {
  std::vector<bool> out;
  for (const auto& engine : engines_) out.push_back(engine->supplement());
  return out;
}

std::vector<std::string> EngineStack::indexedFolders() const {
  std::vector<std::string> out;
  for (const auto& engine : engines_) {
    if (!engine->supplement()) out.push_back(engine->dictionaryFolder());
  }
  return out.empty() ? folders() : out;
}

std::vector<std::string> EngineStack::folders() const {
  std::vector<std::string> out;
  for (const auto& engine : engines_) out.push_back(engine->dictionaryFolder());
  return out;
}

}  // namespace vokadic::frontend

#include "text/engine/engine_library.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "data_files/folder_probe.h"
#include "store/format.h"
#include "text/engine/host_system.h"
#include "text/engine/module_path.h"

namespace vokadic::text {
namespace {

namespace fs = std::filesystem;

// Where the library stands relative to this program: as installed, and in
// the build tree. Both are set by the build.
constexpr const char* kLibraryFolders[] = {VOKADIC_FRONTEND_INSTALLED_LIBRARY_DIR,
                                           VOKADIC_FRONTEND_BUILD_LIBRARY_DIR};
constexpr char kLibraryName[] = VOKADIC_FRONTEND_LIBRARY_NAME;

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

bool EngineLibrary::Open(const std::string& dictionaryFolder, std::string* error) {
  std::string why;
  if (dictionaryFolder.empty()) {
    if (!FindLibrary(&libraryPath_, error)) return false;
    librarySought_ = true;
    dictionaryFolder_ = fs::path(libraryPath_).parent_path().string();
    if (!data_files::ProbeDictionaryFolder(dictionaryFolder_, &why)) {
      *error = "no dictionary beside the library " + libraryPath_ + ": " + why +
               "\n(build or install the sample dictionary, or pass --dict DIR)";
      return false;
    }
  } else {
    // Only --info shows the library; a dictionary given by folder needs none.
    libraryPath_.clear();
    librarySought_ = false;
    dictionaryFolder_ = dictionaryFolder;
    if (!data_files::ProbeDictionaryFolder(dictionaryFolder, &why)) {
      *error = why;
      return false;
    }
  }
  // The files are held from their absolute folder, so that nothing the
  // program does later (a change of directory) moves them.
  std::error_code failure;
  const fs::path data = fs::canonical(dictionaryFolder_, failure);
  if (failure) {
    *error = "cannot resolve " + dictionaryFolder_ + ": " + failure.message();
    return false;
  }
  engine_ = std::make_unique<Engine>();
  if (!engine_->Open(data.string().c_str())) {
    *error = *engine_->refusal() != '\0'
                 ? dictionaryFolder_ + " was not opened: " + engine_->refusal()
                 : "the path of " + data.string() + " is too long for the engine";
    engine_.reset();
    return false;
  }
  phraseOrder_ = std::make_unique<LazyPhraseOrder>(dictionaryFolder_);
  std::error_code unreadable;
  supplement_ = !dictionaryFolder_.empty() &&
                std::filesystem::is_regular_file(dictionaryFolder_ + "/" + kSupplementFileName, unreadable);
  return true;
}

const std::string& EngineLibrary::libraryPath() const {
  if (!librarySought_) {
    std::string ignored;
    if (!FindLibrary(&libraryPath_, &ignored)) libraryPath_.clear();
    librarySought_ = true;
  }
  return libraryPath_;
}

bool EngineStack::Open(const std::vector<std::string>& folders, std::string* error) {
  engines_.clear();
  const std::vector<std::string> each = folders.empty() ? std::vector<std::string>{""} : folders;
  for (const std::string& folder : each) {
    auto engine = std::make_unique<EngineLibrary>();
    if (!engine->Open(folder, error)) return false;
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

void EngineStack::ReleaseReadPages() const {
  for (const auto& engine : engines_) engine->ReleaseReadPages();
}

bool EngineStack::Damaged(bool stamps) const {
  for (const auto& engine : engines_) {
    if (stamps ? engine->Damaged() : engine->ReadsFailed()) return true;
  }
  return false;
}

bool EngineStack::FilesAreCurrent() const {
  for (const auto& engine : engines_) {
    if (!engine->FilesAreCurrent()) return false;
  }
  return true;
}

void EngineStack::CheckAgainstEngines(LazyHeadwordIndex* index) const {
  index->set_check([this](std::string* error) {
    for (const auto& engine : engines_) {
      if (engine->FilesAreCurrent()) continue;
      *error = engine->dictionaryFolder() +
               " holds another dictionary than the one opened (a build was installed since): its "
               "headwords are not listed; open it again (the server: SIGHUP)";
      return false;
    }
    return true;
  });
}

std::vector<std::string> EngineStack::folders() const {
  std::vector<std::string> out;
  for (const auto& engine : engines_) out.push_back(engine->dictionaryFolder());
  return out;
}

}  // namespace vokadic::text

#include "writer/install.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <random>
#include <string_view>
#include <system_error>

#include "store/format.h"

namespace vokadic::writer {
namespace {

namespace fs = std::filesystem;

// Attempts at a fresh staging name, and at locking a folder that another
// build removed while this one waited for it.
constexpr int kStagingAttempts = 64;
constexpr int kLockAttempts = 8;

// Staging folders are named ".staging-<pid>-<random>", so that a later
// build can tell those of builds that are gone.
constexpr std::string_view kStagingPrefix = ".staging-";
// The marker's first form, written inside the staging folder and then
// moved into place whole.
constexpr char kMarkerDraft[] = "install-marker";

// The folder as an absolute path without a trailing separator, so that its
// parent is the folder it stands in.
fs::path TargetPath(const std::string& directory) {
  std::error_code ec;
  fs::path path = fs::absolute(fs::path(directory), ec).lexically_normal();
  if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
    path = path.parent_path();
  }
  return path;
}

// The builder's process id from a staging folder's name, or 0.
long long StagingOwner(std::string_view name) {
  if (name.substr(0, kStagingPrefix.size()) != kStagingPrefix) return 0;
  name.remove_prefix(kStagingPrefix.size());
  long long pid = 0;
  const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (failure != std::errc() || end == name.data() || end == name.data() + name.size() ||
      *end != '-') {
    return 0;
  }
  return pid;
}

bool MakeStagingFolder(const fs::path& target, fs::path* staging, std::string* error) {
  std::random_device entropy;
  std::mt19937_64 pick(uint64_t{entropy()} << 32 | entropy());
  std::error_code ec;
  for (int attempt = 0; attempt < kStagingAttempts; ++attempt) {
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(pick()));
    const fs::path candidate =
        target / (std::string(kStagingPrefix) + std::to_string(ThisProcess()) + "-" + suffix);
    if (fs::create_directory(candidate, ec)) {
      *staging = candidate;
      return true;
    }
    if (ec) break;
  }
  *error = "cannot create a staging folder in " + target.string() +
           (ec ? ": " + ec.message() : "");
  return false;
}

// Anything that would make a move into place fail is found first.
bool CheckTarget(const fs::path& target, bool* exists, std::string* error) {
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  *exists = fs::exists(status);
  if (!*exists) return true;
  if (!fs::is_directory(status)) {
    *error = target.string() + " exists and is not a folder; nothing was changed";
    return false;
  }
  for (const char* name : kDataFileNames) {
    if (fs::is_directory(fs::symlink_status(target / name, ec))) {
      *error = (target / name).string() + " is a folder; nothing was changed";
      return false;
    }
  }
  return true;
}

std::string ReadMarker(const fs::path& path) {
  std::string text;
  std::error_code ec;
  // Anything but a plain file (a FIFO would block) names no staging folder.
  if (!fs::is_regular_file(fs::symlink_status(path, ec))) return text;
  if (FILE* in = std::fopen(path.string().c_str(), "rb")) {
    char buffer[256];
    const size_t n = std::fread(buffer, 1, sizeof buffer, in);
    std::fclose(in);
    text.assign(buffer, n);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string FinishHint(const fs::path& target) {
  return std::string(kFinishInstallCommand) + " " + target.string();
}

// The staging folder of the install under way, kept while none of its
// files has moved, in fixed storage for a signal handler to remove it.
constexpr size_t kGuardedPathBytes = 4096;
constexpr size_t kLongestStagedName = 16;  // the data files' and the draft's
char gStaging[kGuardedPathBytes];
volatile sig_atomic_t gStagingGuarded = 0;

void GuardStaging(const fs::path& staging) {
  const std::string path = staging.string();
  // A longer path goes unguarded: the next build removes what it leaves.
  if (path.size() + 1 + kLongestStagedName >= kGuardedPathBytes) return;
  std::memcpy(gStaging, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gStagingGuarded = 1;
}

void UnguardStaging() {
  gStagingGuarded = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

}  // namespace

void RemoveStagingOnSignal() {
  if (!gStagingGuarded) return;
  char path[kGuardedPathBytes];
  const size_t length = std::strlen(gStaging);
  const auto removeFile = [&](const char* name) {
    const size_t nameLength = std::strlen(name);
    if (length + 1 + nameLength >= kGuardedPathBytes) return;
    std::memcpy(path, gStaging, length);
    path[length] = '/';
    std::memcpy(path + length + 1, name, nameLength + 1);
    unlink(path);
  };
  for (const char* name : kDataFileNames) removeFile(name);
  for (const char* name : kCompanionFileNames) removeFile(name);
  removeFile(kMarkerDraft);
  rmdir(gStaging);
}

OutputFolder::~OutputFolder() {
  // A folder this build made and never filled goes again.
  if (created_ && !installed_) {
    std::error_code ec;
    fs::remove(target_, ec);
  }
}

bool OutputFolder::Open(const std::string& directory, void (*onWait)(const std::string& path),
                        std::string* error) {
  target_ = TargetPath(directory);
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    bool exists = false;
    if (!CheckTarget(target_, &exists, error)) return false;
    std::error_code ec;
    if (!exists) {
      fs::create_directories(target_, ec);
      if (ec) {
        *error = "cannot create " + target_.string() + ": " + ec.message();
        return false;
      }
      created_ = true;
      // The new folder's own entry must outlast a crash as its files will.
      if (!SyncFolder(target_.parent_path().string(), error)) return false;
    }
    if (!lock_.Lock(target_.string(), onWait, error)) return false;
    // Another build may have removed the folder while this one waited.
    if (lock_.StillAt(target_.string())) {
      if (!CheckTarget(target_, &exists, error)) return false;
      if (!FinishInterruptedInstall(error)) return false;
      RemoveDeadStaging();
      return true;
    }
    lock_.Release();
    created_ = false;
  }
  *error = "cannot lock " + target_.string() + ": it keeps being replaced";
  return false;
}

bool OutputFolder::FinishInterruptedInstall(std::string* error) {
  std::error_code ec;
  const fs::path marker = target_ / kInstallMarkerName;
  if (!fs::exists(fs::symlink_status(marker, ec))) return true;
  const std::string name = ReadMarker(marker);
  const fs::path staging = target_ / name;
  if (StagingOwner(name) == 0 || name.find('/') != std::string::npos ||
      !fs::is_directory(fs::symlink_status(staging, ec))) {
    notes_.push_back("an install into " + target_.string() +
                     " was cut short and cannot be finished (its staging folder is gone); "
                     "the folder stays unusable until a build replaces every data file");
    return true;
  }
  // Every file was flushed before the marker was put in place, and each one
  // is either still staged or already moved: moving the rest finishes it.
  size_t moved = 0;
  std::vector<const char*> staged(std::begin(kDataFileNames), std::end(kDataFileNames));
  staged.insert(staged.end(), std::begin(kCompanionFileNames), std::end(kCompanionFileNames));
  for (const char* file : staged) {
    if (!fs::exists(fs::symlink_status(staging / file, ec))) continue;
    fs::rename(staging / file, target_ / file, ec);
    if (ec) {
      *error = "cannot finish the install that was cut short in " + target_.string() +
               ": moving " + file + ": " + ec.message();
      return false;
    }
    ++moved;
  }
  if (!SyncFolder(target_.string(), error)) return false;
  fs::remove(marker, ec);
  if (ec || !SyncFolder(target_.string(), error)) {
    if (ec) *error = "cannot remove " + marker.string() + ": " + ec.message();
    return false;
  }
  fs::remove_all(staging, ec);
  notes_.push_back("finished an install into " + target_.string() + " that was cut short (" +
                   std::to_string(moved) + " files were still to move)");
  return true;
}

void OutputFolder::RemoveDeadStaging() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(target_, ec)) {
    const long long owner = StagingOwner(entry.path().filename().string());
    if (owner == 0 || owner == ThisProcess() || !ProcessIsGone(owner)) continue;
    std::error_code ignored;
    if (!entry.is_directory(ignored)) continue;
    fs::remove_all(entry.path(), ignored);
    notes_.push_back("removed " + entry.path().string() + ", left by a build that is gone");
  }
}

bool OutputFolder::Install(const DataFileSet& files, const CompanionFile* companion,
                           std::string* error) {
  fs::path staging;
  if (!MakeStagingFolder(target_, &staging, error)) return false;
  GuardStaging(staging);
  std::error_code ec;
  const auto abandon = [&] {
    UnguardStaging();
    fs::remove_all(staging, ec);
    return false;
  };
  for (size_t i = 0; i < kDataFileCount; ++i) {
    if (!WriteFileDurably((staging / kDataFileNames[i]).string(), files.files[i], error)) {
      return abandon();
    }
  }
  if (companion != nullptr && !companion->write((staging / companion->name).string(), error)) {
    return abandon();
  }
  const fs::path draft = staging / kMarkerDraft;
  if (!WriteFileDurably(draft.string(), staging.filename().string() + "\n", error) ||
      !SyncFolder(staging.string(), error)) {
    return abandon();
  }

  const fs::path marker = target_ / kInstallMarkerName;
  // From the marker on, the staged files are what finishes the install.
  UnguardStaging();
  Step(0);
  fs::rename(draft, marker, ec);
  if (ec) {
    *error = "cannot put " + marker.string() + " in place: " + ec.message() +
             "; nothing was changed";
    return abandon();
  }
  if (!SyncFolder(target_.string(), error)) return false;
  for (size_t i = 0; i < kDataFileCount; ++i) {
    Step(static_cast<int>(i) + 1);
    fs::rename(staging / kDataFileNames[i], target_ / kDataFileNames[i], ec);
    if (ec) {
      *error = "cannot move " + (staging / kDataFileNames[i]).string() + " into " +
               target_.string() + ": " + ec.message() + " (" + std::to_string(i) + " of " +
               std::to_string(kDataFileCount) + " files were replaced); the folder is marked " +
               "unfinished: " + FinishHint(target_) + " finishes the install";
      return false;
    }
  }
  for (const char* name : kCompanionFileNames) {
    if (companion != nullptr && std::string_view(companion->name) == name) {
      fs::rename(staging / name, target_ / name, ec);
    } else {
      fs::remove(target_ / name, ec);
    }
    if (ec) {
      *error = "cannot put " + (target_ / name).string() + " in place: " + ec.message() +
               "; the folder is marked unfinished: " + FinishHint(target_) +
               " finishes the install";
      return false;
    }
  }
  if (!SyncFolder(target_.string(), error)) return false;
  Step(kDataFileCount + 1);
  fs::remove(marker, ec);
  if (ec) {
    *error = "cannot remove " + marker.string() + ": " + ec.message();
    return false;
  }
  if (!SyncFolder(target_.string(), error)) return false;
  installed_ = true;
  Step(kDataFileCount + 2);
  fs::remove_all(staging, ec);
  return true;
}

namespace {

constexpr std::string_view kTextExtension = ".txt";

// The whole of the regular file `path`; false, saying why, for anything
// else (a FIFO or a device would never end).
bool ReadRegularFile(const fs::path& path, std::string* bytes, std::string* error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    *error = path.string() + (fs::exists(path, ec) ? " is not a regular file" : " is missing");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    *error = "cannot read " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Replaces `target` whole with `bytes`: written durably beside it, then
// renamed over it.
bool ReplaceFileDurably(const fs::path& target, const std::string& bytes, std::string* error) {
  const fs::path draft = target.parent_path() /
                         ("." + target.filename().string() + "." + std::to_string(ThisProcess()));
  std::error_code ec;
  fs::remove(draft, ec);
  if (!WriteFileDurably(draft.string(), bytes, error)) return false;
  fs::rename(draft, target, ec);
  if (ec) {
    *error = "cannot move " + draft.string() + " to " + target.string() + ": " + ec.message();
    fs::remove(draft, ec);
    return false;
  }
  return true;
}

}  // namespace

bool InstallBuiltFolder(const std::string& from, const std::string& directory,
                        void (*onWait)(const std::string& path), std::vector<std::string>* notes,
                        std::string* error) {
  std::error_code ec;
  if (fs::equivalent(from, directory, ec)) {
    *error = from + " is the folder to install into";
    return false;
  }
  DataFileSet files;
  for (size_t i = 0; i < kDataFileCount; ++i) {
    if (!ReadRegularFile(fs::path(from) / kDataFileNames[i], &files.files[i], error)) return false;
  }
  std::vector<std::pair<fs::path, std::string>> texts;
  for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
    if (entry.path().extension() != kTextExtension || !entry.is_regular_file(ec)) continue;
    texts.emplace_back(entry.path().filename(), std::string());
    if (!ReadRegularFile(entry.path(), &texts.back().second, error)) return false;
  }
  if (ec) {
    *error = "cannot list " + from + ": " + ec.message();
    return false;
  }
  OutputFolder folder;
  const bool opened = folder.Open(directory, onWait, error);
  notes->insert(notes->end(), folder.notes().begin(), folder.notes().end());
  if (!opened || !folder.Install(files, error)) return false;
  const fs::path target = TargetPath(directory);
  for (const auto& [name, bytes] : texts) {
    if (!ReplaceFileDurably(target / name, bytes, error)) return false;
  }
  return SyncFolder(target.string(), error);
}

bool InstallDataFiles(const DataFileSet& files, const std::string& directory,
                      std::string* error) {
  OutputFolder folder;
  return folder.Open(directory, nullptr, error) && folder.Install(files, error);
}

}  // namespace vokadic::writer

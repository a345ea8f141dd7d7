#include "writer/install.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace vokadic::writer {
namespace {

namespace fs = std::filesystem;

// Attempts at a fresh staging name before giving up.
constexpr int kStagingAttempts = 64;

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

bool MakeStagingFolder(const fs::path& target, fs::path* staging, std::string* error) {
  std::random_device entropy;
  std::mt19937_64 pick(uint64_t{entropy()} << 32 | entropy());
  std::error_code ec;
  for (int attempt = 0; attempt < kStagingAttempts; ++attempt) {
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, "%016llx",
                  static_cast<unsigned long long>(pick()));
    const fs::path candidate =
        target.parent_path() / ("." + target.filename().string() + ".staging-" + suffix);
    if (fs::create_directory(candidate, ec)) {
      *staging = candidate;
      return true;
    }
    if (ec) break;
  }
  *error = "cannot create a staging folder in " + target.parent_path().string() +
           (ec ? ": " + ec.message() : "");
  return false;
}

// Anything that would make a rename into place fail is found first.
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

}  // namespace

bool InstallDataFiles(const DataFileSet& files, const std::string& directory,
                      std::string* error) {
  const fs::path target = TargetPath(directory);
  bool exists = false;
  if (!CheckTarget(target, &exists, error)) return false;
  std::error_code ec;
  if (!exists) fs::create_directories(target.parent_path(), ec);

  fs::path staging;
  if (!MakeStagingFolder(target, &staging, error)) return false;
  if (!WriteDataFiles(files, staging.string(), error)) {
    fs::remove_all(staging, ec);
    return false;
  }

  if (!exists) {
    fs::rename(staging, target, ec);
    if (ec) {
      *error = "cannot rename " + staging.string() + " to " + target.string() + ": " +
               ec.message() + "; nothing was changed";
      fs::remove_all(staging, ec);
      return false;
    }
    return true;
  }
  size_t moved = 0;
  for (const char* name : kDataFileNames) {
    fs::rename(staging / name, target / name, ec);
    if (ec) {
      *error = "cannot move " + (staging / name).string() + " into " + target.string() +
               ": " + ec.message() + " (" + std::to_string(moved) + " of " +
               std::to_string(kDataFileCount) + " files were already replaced)";
      fs::remove_all(staging, ec);
      return false;
    }
    ++moved;
  }
  fs::remove(staging, ec);
  return true;
}

}  // namespace vokadic::writer

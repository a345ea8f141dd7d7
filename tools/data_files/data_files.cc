#include "data_files/data_files.h"

#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data_files/folder_probe.h"
#include "platform/platform.h"
#include "store/data_file.h"
#include "store/dictionary.h"
#include "store/whole_dictionary.h"

namespace vokadic::data_files {
namespace {

namespace fs = std::filesystem;

// Why the file at `path` could not be read.
std::string AbsenceOf(const fs::path& path) {
  std::error_code failure;
  if (!fs::exists(path, failure)) return "missing";
  if (!fs::is_regular_file(path, failure)) return "not a regular file";
  return "cannot be read";
}

// Reads the whole file at `path` through `held` (the hold's own open of
// it), false when it cannot be opened or read.
bool ReadHeldFile(platform::HeldFileSet held, const char* path, std::string* bytes) {
  bytes->clear();
  const platform::FileHandle file = platform::OpenFile(held, path);
  if (file == platform::kInvalidFile) return false;
  const int32_t length = platform::FileLength(file);
  bool whole = length >= 0;
  if (whole) {
    bytes->resize(static_cast<size_t>(length));
    int32_t done = 0;
    while (done < length) {
      const int32_t got = platform::ReadFile(file, bytes->data() + done, length - done);
      if (got <= 0) break;
      done += got;
    }
    whole = done == length;
  }
  platform::CloseFile(file);
  if (!whole) bytes->clear();
  return whole;
}

// The read made at each hold of the files (HoldWholeDictionary).
void ReadEveryFile(Dictionary& dictionary, void* context) {
  auto* files = static_cast<DataFiles*>(context);
  for (size_t i = 0; i < kDataFileCount; ++i) {
    char path[kDataPathCapacity];
    files->present[i] = BuildDataPath(dictionary, kDataFileNames[i], path) &&
                        ReadHeldFile(dictionary.heldFiles, path, &files->bytes[i]);
    files->absence[i] = files->present[i] ? "" : AbsenceOf(path);
  }
}

}  // namespace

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

Loaded LoadDataFiles(const std::string& directory, DataFiles* files, std::string* error) {
  if (!IsFolder(directory, error)) return Loaded::kNoFolder;
  Dictionary dictionary = ClosedDictionary();
  // The data directory ends with its separator, as the engine's does.
  const std::string folder = directory.ends_with('/') ? directory : directory + '/';
  if (folder.size() >= kDataDirectoryCapacity) {
    *error = "the path " + directory + " is over-long for a dictionary folder";
    return Loaded::kNoFolder;
  }
  std::memcpy(dictionary.dataDirectory, folder.c_str(), folder.size() + 1);
  const WholeOutcome outcome = HoldWholeDictionary(dictionary, &ReadEveryFile, files);
  ReleaseDataFiles(dictionary);
  if (outcome == WholeOutcome::kWhole) return Loaded::kRead;
  *files = DataFiles{};
  if (outcome != WholeOutcome::kInstallUnderWay || !InstallWasCutShort(directory, error)) {
    *error = directory + " was not read: " + WholeRefusal(outcome);
  }
  return Loaded::kNotWhole;
}

}  // namespace vokadic::data_files

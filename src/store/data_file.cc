#include "store/data_file.h"

#include <cstring>

#include "platform/platform.h"

namespace vokadic {

bool BuildDataPath(const Dictionary& dictionary, const char* name, char* path) {
  const size_t directory =
      strnlen(dictionary.dataDirectory, kDataDirectoryCapacity);
  const size_t file = std::strlen(name);
  // Without a directory a bare name would open in whatever folder the host
  // happens to run in; such a path opens nothing instead.
  if (directory == 0 || directory >= kDataDirectoryCapacity ||
      directory + file >= kDataPathCapacity) {
    path[0] = '\0';
    return false;
  }
  std::memcpy(path, dictionary.dataDirectory, directory);
  std::memcpy(path + directory, name, file + 1);
  return true;
}

void HoldDataFiles(Dictionary& dictionary) {
  if (dictionary.heldFiles == nullptr)
    dictionary.heldFiles = platform::CreateHeldFiles();
  char path[kDataPathCapacity];
  for (const char* name : kDataFileNames)
    if (BuildDataPath(dictionary, name, path))
      platform::HoldFile(dictionary.heldFiles, path);
}

void ReleaseDataFiles(Dictionary& dictionary) {
  platform::DestroyHeldFiles(dictionary.heldFiles);
  dictionary.heldFiles = nullptr;
}

int32_t ReadDataFile(const Dictionary& dictionary, const char* name,
                     int32_t offset, void* buffer, int32_t count) {
  if (count <= 0) return 0;
  char path[kDataPathCapacity];
  if (!BuildDataPath(dictionary, name, path)) return 0;
  const platform::FileHandle file =
      platform::OpenFile(dictionary.heldFiles, path);
  if (file == platform::kInvalidFile) return 0;
  int32_t delivered = 0;
  if (platform::SeekFile(file, offset) == offset) {
    delivered = platform::ReadFile(file, buffer, count);
    if (delivered < 0) delivered = 0;
  }
  platform::CloseFile(file);
  return delivered;
}

}  // namespace vokadic

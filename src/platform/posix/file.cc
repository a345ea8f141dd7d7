// File access by path, absolute offset and length, over POSIX descriptors.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace vokadic::platform {

FileHandle OpenFile(const char* path) {
  ++Counters().filesOpened;
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? kInvalidFile : fd;
}

int32_t SeekFile(FileHandle file, int32_t offset) {
  if (file == kInvalidFile || offset < 0) return -1;
  const off_t at = ::lseek(static_cast<int>(file), offset, SEEK_SET);
  return at < 0 ? -1 : static_cast<int32_t>(at);
}

int32_t FileLength(FileHandle file) {
  if (file == kInvalidFile) return -1;
  const off_t end = ::lseek(static_cast<int>(file), 0, SEEK_END);
  // Offsets are signed 32-bit in the format; a larger file is unusable.
  if (end < 0 || end > INT32_MAX) return -1;
  return static_cast<int32_t>(end);
}

int32_t ReadFile(FileHandle file, void* buffer, int32_t count) {
  if (file == kInvalidFile || count < 0) return -1;
  auto* at = static_cast<char*>(buffer);
  int32_t done = 0;
  // A regular file may still deliver less than asked; keep reading to the end.
  while (done < count) {
    const ssize_t got = ::read(static_cast<int>(file), at + done,
                               static_cast<size_t>(count - done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return done > 0 ? done : -1;
    if (got == 0) break;
    done += static_cast<int32_t>(got);
  }
  return done;
}

void CloseFile(FileHandle file) {
  if (file != kInvalidFile) ::close(static_cast<int>(file));
}

}  // namespace vokadic::platform

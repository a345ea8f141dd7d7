// Benchmark-only code that talks to the C library directly: the floor it
// measures is exactly those system calls, so it cannot go through the
// engine's platform layer.
#include "syscall_floor.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdarg>
#include <map>

extern "C" {
int __real_open(const char* path, int flags, ...);
off_t __real_lseek(int fd, off_t offset, int whence);
ssize_t __real_read(int fd, void* buffer, size_t count);
int __real_close(int fd);
}

namespace vokadic::bench {
namespace {

bool gRecording = false;
std::vector<FileCall>& Calls() {
  static std::vector<FileCall> calls;
  return calls;
}

void Note(FileCall call) {
  if (gRecording) Calls().push_back(std::move(call));
}

}  // namespace

void StartRecording() {
  Calls().clear();
  gRecording = true;
}

std::vector<FileCall> StopRecording() {
  gRecording = false;
  return std::move(Calls());
}

int64_t ReplayFileCalls(const std::vector<FileCall>& calls) {
  static std::vector<char> buffer;
  // The recorded descriptor -> the one this replay opened in its place.
  int live[64];
  int64_t bytes = 0;
  for (const FileCall& call : calls) {
    const int slot = call.handle & 63;
    switch (call.kind) {
      case FileCall::kOpen:
        live[slot] = __real_open(call.path.c_str(), call.flags);
        break;
      case FileCall::kSeek:
        __real_lseek(live[slot], static_cast<off_t>(call.offset), call.whence);
        break;
      case FileCall::kRead:
        if (buffer.size() < static_cast<size_t>(call.count)) buffer.resize(call.count);
        bytes += __real_read(live[slot], buffer.data(), static_cast<size_t>(call.count));
        break;
      case FileCall::kClose:
        __real_close(live[slot]);
        break;
    }
  }
  return bytes;
}

CallCounts CountFileCalls(const std::vector<FileCall>& calls) {
  CallCounts counts{};
  for (const FileCall& call : calls) {
    switch (call.kind) {
      case FileCall::kOpen: ++counts.opens; break;
      case FileCall::kSeek: ++counts.seeks; break;
      case FileCall::kRead: ++counts.reads; counts.bytes += call.count; break;
      case FileCall::kClose: ++counts.closes; break;
    }
  }
  return counts;
}

}  // namespace vokadic::bench

using vokadic::bench::FileCall;
using vokadic::bench::Note;

extern "C" {

int __wrap_open(const char* path, int flags, ...) {
  int mode = 0;
  if (flags & O_CREAT) {
    va_list arguments;
    va_start(arguments, flags);
    mode = va_arg(arguments, int);
    va_end(arguments);
  }
  const int fd = __real_open(path, flags, mode);
  Note({FileCall::kOpen, fd, path, flags, 0, 0, 0});
  return fd;
}

off_t __wrap_lseek(int fd, off_t offset, int whence) {
  Note({FileCall::kSeek, fd, {}, 0, static_cast<int64_t>(offset), whence, 0});
  return __real_lseek(fd, offset, whence);
}

ssize_t __wrap_read(int fd, void* buffer, size_t count) {
  Note({FileCall::kRead, fd, {}, 0, 0, 0, static_cast<int64_t>(count)});
  return __real_read(fd, buffer, count);
}

int __wrap_close(int fd) {
  Note({FileCall::kClose, fd, {}, 0, 0, 0, 0});
  return __real_close(fd);
}

}  // extern "C"

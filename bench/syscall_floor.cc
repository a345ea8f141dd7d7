// Benchmark-only code that talks to the C library directly: the floor it
// measures is exactly those system calls, so it cannot go through the
// engine's platform layer.
#include "syscall_floor.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/types.h>
#include <unistd.h>

#include <map>

extern "C" {
// The linker's --wrap=pread binds this name to the C library's own pread, so calls through it are
// not recorded.
ssize_t __real_pread(int fd, void* buffer, size_t count, off_t offset);

// Every pread of the binary, the platform layer's included, comes here.
ssize_t __wrap_pread(int fd, void* buffer, size_t count, off_t offset);
}

namespace vokadic::bench {
namespace {

struct Raw {
  int fd;
  int64_t offset;
  int64_t count;
};

bool gRecording = false;
std::vector<Raw>& Calls() {
  static std::vector<Raw> calls;
  return calls;
}

// Asks procfs which file an open descriptor stands for. readlink writes no terminator, so its
// result sets the string's length; a failure gives an empty path.
std::string PathOf(int fd) {
  char link[64];
  char target[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, target, sizeof target - 1);
  return length < 0 ? std::string() : std::string(target, static_cast<size_t>(length));
}

// Room for the largest read a request makes (an entry text).
std::vector<char>& Buffer(int64_t count) {
  // One buffer serves every replayed read and only grows, so a read no larger than an earlier one
  // allocates nothing.
  static std::vector<char> buffer;
  if (buffer.size() < static_cast<size_t>(count)) buffer.resize(static_cast<size_t>(count));
  return buffer;
}

}  // namespace

void StartRecording() {
  Calls().clear();
  gRecording = true;
}

std::vector<RecordRead> StopRecording() {
  gRecording = false;
  std::vector<RecordRead> reads;
  // Paths are looked up here, so the recorder itself does no readlink; the descriptors must still
  // be open on the same files at this point.
  for (const Raw& call : Calls()) reads.push_back({PathOf(call.fd), call.offset, call.count});
  return reads;
}

Replay::Replay(std::vector<RecordRead> reads) : reads_(std::move(reads)) {
  std::map<std::string, int> opened;
  for (const RecordRead& read : reads_) {
    // emplace inserts only a new path: reads of A, B, A open two files but store three
    // descriptors, one per read.
    auto [at, fresh] = opened.emplace(read.path, -1);
    if (fresh) at->second = open(read.path.c_str(), O_RDONLY | O_CLOEXEC);
    descriptors_.push_back(at->second);
  }
}

Replay::~Replay() {
  // Reads of one path share a descriptor, so the map makes sure each is closed once.
  std::map<int, bool> closed;
  for (int fd : descriptors_)
    if (fd >= 0 && closed.emplace(fd, true).second) close(fd);
}

int64_t Replay::OpenSeekReadClose() const {
  int64_t bytes = 0;
  for (const RecordRead& read : reads_) {
    const int fd = open(read.path.c_str(), O_RDONLY | O_CLOEXEC);
    lseek(fd, static_cast<off_t>(read.offset), SEEK_SET);
    bytes += ::read(fd, Buffer(read.count).data(), static_cast<size_t>(read.count));
    close(fd);
  }
  return bytes;
}

int64_t Replay::Pread() const {
  int64_t bytes = 0;
  for (size_t i = 0; i < reads_.size(); ++i)
    bytes += __real_pread(descriptors_[i], Buffer(reads_[i].count).data(),
                          static_cast<size_t>(reads_[i].count), static_cast<off_t>(reads_[i].offset));
  return bytes;
}

// Sums the sizes asked for, whereas the replays sum what the calls returned; a read cut short by
// the end of a file makes them differ.
int64_t Replay::bytes() const {
  int64_t total = 0;
  for (const RecordRead& read : reads_) total += read.count;
  return total;
}

}  // namespace vokadic::bench

// The call is logged before it runs, so the entry holds the requested count, not the result.
extern "C" ssize_t __wrap_pread(int fd, void* buffer, size_t count, off_t offset) {
  if (vokadic::bench::gRecording)
    vokadic::bench::Calls().push_back({fd, static_cast<int64_t>(offset), static_cast<int64_t>(count)});
  return __real_pread(fd, buffer, count, offset);
}

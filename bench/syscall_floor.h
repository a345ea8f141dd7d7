// The floor of a translation: the open, lseek, read and close calls that a
// request makes by contract, recorded from one real request and replayed
// on their own over the same files, with nothing of the engine between them.
//
// The benchmark binary is linked with -Wl,--wrap for these four calls, so
// every call the engine's platform layer makes passes through a recorder
// that is idle unless a recording is running.
#ifndef VOKADIC_BENCH_SYSCALL_FLOOR_H_
#define VOKADIC_BENCH_SYSCALL_FLOOR_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vokadic::bench {

struct FileCall {
  enum Kind : uint8_t { kOpen, kSeek, kRead, kClose } kind;
  int32_t handle;    // the descriptor the call used or returned
  std::string path;  // kOpen
  int32_t flags;     // kOpen
  int64_t offset;    // kSeek
  int32_t whence;    // kSeek
  int64_t count;     // kRead: bytes asked for
};

// Records the file calls made while `request` runs.
template <typename Request>
std::vector<FileCall> RecordFileCalls(Request&& request);

void StartRecording();
std::vector<FileCall> StopRecording();

// Makes the same calls again, with fresh descriptors; returns the bytes read.
int64_t ReplayFileCalls(const std::vector<FileCall>& calls);

// Counts of a recording, for the report.
struct CallCounts {
  int64_t opens, seeks, reads, closes, bytes;
};
CallCounts CountFileCalls(const std::vector<FileCall>& calls);

template <typename Request>
std::vector<FileCall> RecordFileCalls(Request&& request) {
  StartRecording();
  request();
  return StopRecording();
}

}  // namespace vokadic::bench

#endif  // VOKADIC_BENCH_SYSCALL_FLOOR_H_

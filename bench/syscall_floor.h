// The floor of a translation: the record reads it makes, recorded from one
// real request and replayed on their own over the same files, with nothing
// of the engine between them, in two forms: as one open, lseek, read and
// close each (what a read cost when the files were opened for every
// record), and as one pread each on descriptors opened beforehand (what
// the POSIX library does now).
//
// The benchmark binary is linked with -Wl,--wrap=pread, so every read the
// engine's platform layer makes passes through a recorder that is idle
// unless a recording is running.
#ifndef VOKADIC_BENCH_SYSCALL_FLOOR_H_
#define VOKADIC_BENCH_SYSCALL_FLOOR_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vokadic::bench {

struct RecordRead {
  std::string path;
  int64_t offset;
  int64_t count;
};

// Records the reads made while `request` runs (reads by pread only: the
// library must hold its files without a mapping meanwhile).
template <typename Request>
std::vector<RecordRead> RecordReads(Request&& request);

void StartRecording();
std::vector<RecordRead> StopRecording();

// The recorded reads replayed; both return the bytes read.
class Replay {
 public:
  explicit Replay(std::vector<RecordRead> reads);
  ~Replay();
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;
  // One open, lseek, read and close per read.
  int64_t OpenSeekReadClose() const;
  // One pread per read on a descriptor opened when the replay was made.
  int64_t Pread() const;
  size_t reads() const { return reads_.size(); }
  int64_t bytes() const;

 private:
  std::vector<RecordRead> reads_;
  std::vector<int> descriptors_;  // per read, shared by reads of one path
};

template <typename Request>
std::vector<RecordRead> RecordReads(Request&& request) {
  StartRecording();
  request();
  return StopRecording();
}

}  // namespace vokadic::bench

#endif  // VOKADIC_BENCH_SYSCALL_FLOOR_H_

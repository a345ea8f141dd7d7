// What the process holds: heap bytes in use (the C library's count) and
// resident memory (/proc/self), for the memory-after-attach figures.
#ifndef VOKADIC_BENCH_MEMORY_PROBE_H_
#define VOKADIC_BENCH_MEMORY_PROBE_H_

#include <cstdint>

namespace vokadic::bench {

// Bytes handed out by malloc and not yet freed, large mmap'ed blocks included.
int64_t HeapInUse();
// Resident set size now, and its peak so far, in bytes (0 where unknown).
int64_t ResidentBytes();
int64_t PeakResidentBytes();

}  // namespace vokadic::bench

#endif  // VOKADIC_BENCH_MEMORY_PROBE_H_

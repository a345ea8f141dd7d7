// Benchmark-only: asks the C library and /proc about this process.
#include "memory_probe.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace vokadic::bench {

int64_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  // The second field of statm counts pages: 500 pages of 4096 bytes give 2,048,000.
  return resident * sysconf(_SC_PAGESIZE);
}

int64_t PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // VmHWM is given in units of 1024 bytes; stoll skips the blanks before the number and stops at
    // the unit after it.
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  }
  return 0;
}

}  // namespace vokadic::bench

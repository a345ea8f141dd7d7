// 100,000 mixed requests (translations of every kind, browse requests that
// rebuild the word list, fills of words, Chinese words and phrases) must
// leave the heap as they found it: a request keeps nothing, and a rebuilt
// list takes the place of the old one. Heap in use is read from the
// allocator in charge: the C library's, or AddressSanitizer's in a
// sanitized build. (scripts/valgrind.sh leaves the test out: valgrind's
// allocator reports neither, and its leak check covers the same ground.)
#include <gtest/gtest.h>
#include <malloc.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "hardening/sweep_dictionary.h"
#include "support/fixture.h"
#include "vokadic.h"

#if defined(__SANITIZE_ADDRESS__)
#define VOKADIC_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOKADIC_SANITIZER_ALLOCATOR 1
#endif
#endif
#ifdef VOKADIC_SANITIZER_ALLOCATOR
// The sanitizer runtime's allocator statistics (GCC installs no header
// that declares them).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vokadic::test {
namespace {

constexpr int kRequests = 100000;
constexpr int kWarmUpRounds = 20;
constexpr int32_t kSize = 2048;

struct Mixed {
  std::string source;
  int32_t mode;
  uint32_t options;
};

// One round of the mix. Browse requests alternate bit 15 so that each one
// rebuilds the list; the round ends where it begins, with the 'a' list.
const std::vector<Mixed>& Round() {
  using namespace sweep;
  const uint32_t rebuild = 1u << 15;
  static const std::vector<Mixed> round = {
      {"apple", 0, 0},
      {"Take off your coat", 0, VOKADIC_RELATED_PHRASES},
      {"take", 0, VOKADIC_RELATED_PHRASES},
      {"gives up", 0, VOKADIC_WHOLE_SOURCE},
      {"Running,", 0, VOKADIC_WHOLE_SOURCE},
      {kZhong + kGuo + kRen + kMin, 0, 0},
      {kZhong + kGuo, 0, VOKADIC_WHOLE_SOURCE},
      {"xyzzy", 0, 0},
      {"take", VOKADIC_MODE_NEXT, 0},
      {"take off", 3, VOKADIC_PHRASE_LIST},
      {"take off", VOKADIC_MODE_NEXT, VOKADIC_PHRASE_LIST | VOKADIC_TRANSLATE_NEIGHBOUR},
      {kZhong, INT_MAX, rebuild},
      {kZhong + kGuo, VOKADIC_MODE_PREVIOUS, VOKADIC_TRANSLATE_NEIGHBOUR},
      {"look", 2, rebuild},
      {"lz", VOKADIC_MODE_PREVIOUS, 0},
      {"apple", INT_MAX, rebuild},
  };
  return round;
}

// Heap bytes handed out and not yet freed.
size_t HeapInUse() {
#ifdef VOKADIC_SANITIZER_ALLOCATOR
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// Resident set size in kilobytes, from /proc.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

void Send(const Mixed& m) {
  std::vector<char> source(m.source.begin(), m.source.end());
  source.resize(source.size() + 1, '\0');
  std::vector<char> destination(kSize);
  SearchWords(source.data(), destination.data(), kSize, m.mode, CallerCode() | m.options);
}

TEST(MemoryGrowthTest, HundredThousandMixedRequestsLeaveTheHeapFlat) {
  AttachedEngine engine(SweepDictionaryDir());
  const std::vector<Mixed>& round = Round();
  for (int i = 0; i < kWarmUpRounds; ++i)
    for (const Mixed& m : round) Send(m);

  const size_t heapBefore = HeapInUse();
  const long rssBefore = ResidentKilobytes();
  int made = 0;
  while (made < kRequests) {
    for (const Mixed& m : round) Send(m);
    made += static_cast<int>(round.size());
  }
  const size_t heapAfter = HeapInUse();
  const long rssAfter = ResidentKilobytes();

  std::printf("memory growth: %d requests; heap in use %zu -> %zu bytes; RSS %ld -> %ld kB\n",
              made, heapBefore, heapAfter, rssBefore, rssAfter);
  RecordProperty("requests", made);
  RecordProperty("heapBefore", static_cast<int>(heapBefore));
  RecordProperty("heapAfter", static_cast<int>(heapAfter));
  EXPECT_EQ(heapAfter, heapBefore);
}

}  // namespace
}  // namespace vokadic::test

/* The Windows DLL's largest first-letter fill under Wine, for information:
 * a host program that loads vokadic.dll beside the full dictionary (all in
 * this program's folder) and asks for the headword after LETTER, toggling
 * a flag bit the engine does not use so that every request refills the
 * word list (the list control) with the whole letter group, as
 * dictionary_bench's fill benchmark does on Linux.
 *
 *   windows_fill.exe LETTER ROUNDS
 *
 * Prints one line of JSON: the letter, the rounds and the median, fastest
 * and slowest milliseconds a fill. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include "vokadic.h"

enum { kAnswerBytes = 4096, kMaxRounds = 200 };
/* No meaning to the engine; a change of flags makes it fill again. */
#define UNUSED_FLAG_BIT (1u << 20)

static char answer[kAnswerBytes];

static int CompareDoubles(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc != 3 || argv[1][0] == '\0') {
    fprintf(stderr, "usage: windows_fill LETTER ROUNDS\n");
    return 2;
  }
  int rounds = atoi(argv[2]);
  if (rounds <= 0) rounds = 1;
  if (rounds > kMaxRounds) rounds = kMaxRounds;

  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  double ms[kMaxRounds];
  unsigned bit = 0;
  int found = 0;
  for (int r = 0; r < rounds; ++r) {
    char source[2] = {argv[1][0], '\0'};
    bit ^= UNUSED_FLAG_BIT;
    QueryPerformanceCounter(&start);
    found += SearchWords(source, answer, sizeof answer, VOKADIC_MODE_NEXT,
                         VOKADIC_BENCH_CALLER_CODE | bit) != 0;
    QueryPerformanceCounter(&end);
    ms[r] = 1e3 * (double)(end.QuadPart - start.QuadPart) / (double)frequency.QuadPart;
  }
  qsort(ms, rounds, sizeof ms[0], CompareDoubles);
  printf("{\"letter\": \"%c\", \"rounds\": %d, \"answered\": %d, \"median_ms\": %.3f, "
         "\"min_ms\": %.3f, \"max_ms\": %.3f}\n",
         argv[1][0], rounds, found, ms[rounds / 2], ms[0], ms[rounds - 1]);
  return 0;
}

/* The Windows DLL's in-process cost under Wine, for information: a host
 * program that loads vokadic.dll beside the full dictionary (all in this
 * program's folder) and translates every line of a list, round after
 * round, timing each round with the performance counter.
 *
 *   windows_lookups.exe LIST ROUNDS
 *
 * Prints one line of JSON: the lookups, how many were answered, and the
 * median, fastest and slowest microseconds a lookup over the rounds. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vokadic.h"

enum { kLineBytes = 256, kAnswerBytes = 1 << 17, kMaxRounds = 100 };

static char answer[kAnswerBytes];

static int CompareDoubles(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

/* The list's lines without their line ends, in one block; returns their count. */
static int ReadList(const char* path, char*** lines) {
  FILE* in = fopen(path, "rb");
  if (in == NULL) return -1;
  int count = 0, capacity = 1024;
  *lines = malloc(sizeof(char*) * capacity);
  char line[kLineBytes];
  while (fgets(line, sizeof line, in) != NULL) {
    line[strcspn(line, "\r\n")] = '\0';
    if (line[0] == '\0') continue;
    if (count == capacity) *lines = realloc(*lines, sizeof(char*) * (capacity *= 2));
    (*lines)[count++] = _strdup(line);
  }
  fclose(in);
  return count;
}

static int Translate(const char* word) {
  char source[kLineBytes];
  strncpy(source, word, sizeof source - 1);
  source[sizeof source - 1] = '\0';
  return SearchWords(source, answer, sizeof answer, VOKADIC_MODE_TRANSLATE,
                     VOKADIC_BENCH_CALLER_CODE | VOKADIC_WHOLE_SOURCE);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: windows_lookups LIST ROUNDS\n");
    return 2;
  }
  char** lines = NULL;
  const int count = ReadList(argv[1], &lines);
  int rounds = atoi(argv[2]);
  if (count <= 0 || rounds <= 0) {
    fprintf(stderr, "windows_lookups: nothing to look up in %s\n", argv[1]);
    return 2;
  }
  if (rounds > kMaxRounds) rounds = kMaxRounds;
  int answered = 0;
  for (int i = 0; i < count; ++i) answered += Translate(lines[i]) == 1;

  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  double perLookup[kMaxRounds];
  for (int r = 0; r < rounds; ++r) {
    QueryPerformanceCounter(&start);
    for (int i = 0; i < count; ++i) Translate(lines[i]);
    QueryPerformanceCounter(&end);
    perLookup[r] = 1e6 * (double)(end.QuadPart - start.QuadPart) /
                   (double)frequency.QuadPart / count;
  }
  qsort(perLookup, rounds, sizeof perLookup[0], CompareDoubles);
  printf("{\"lookups\": %d, \"answered\": %d, \"rounds\": %d, \"median_us\": %.3f, "
         "\"min_us\": %.3f, \"max_us\": %.3f}\n",
         count, answered, rounds, perLookup[rounds / 2], perLookup[0], perLookup[rounds - 1]);
  return 0;
}

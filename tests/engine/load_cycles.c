/*
 * A C host that loads and unloads libvokadic.so over and over, one lookup
 * each time: the loads must leave nothing behind. The address space after
 * a warm-up (the loader's own first allocations) and after every cycle is
 * read from /proc/self/statm; it may grow by less than a MiB in all.
 *
 *   load_cycles LIBRARY CALLER_CODE
 */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum {
  CYCLES = 1000,
  WARM_UP = 20,
  ANSWER_BYTES = 4096,
  MAX_GROWTH_BYTES = 1024 * 1024,
  MODE_TRANSLATE = 0,
};

typedef int32_t (*SearchWordsFunction)(char *, char *, int32_t, int32_t, uint32_t);

/* The address space's size in bytes, or -1. */
static long long address_space(void) {
  FILE *statm = fopen("/proc/self/statm", "r");
  long long pages = -1;
  if (statm == NULL) return -1;
  if (fscanf(statm, "%lld", &pages) != 1) pages = -1;
  fclose(statm);
  return pages < 0 ? -1 : pages * sysconf(_SC_PAGESIZE);
}

/* One load, one lookup of "apple", one unload; the lookup's result. */
static int cycle(const char *library, uint32_t code) {
  void *handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (handle == NULL) {
    fprintf(stderr, "load_cycles: %s\n", dlerror());
    return -1;
  }
  SearchWordsFunction search = (SearchWordsFunction)dlsym(handle, "SearchWords");
  int32_t result = -1;
  if (search != NULL) {
    char source[] = "apple";
    char answer[ANSWER_BYTES];
    result = search(source, answer, (int32_t)sizeof answer, MODE_TRANSLATE, code);
  }
  if (dlclose(handle) != 0) {
    fprintf(stderr, "load_cycles: %s\n", dlerror());
    return -1;
  }
  return result;
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: load_cycles LIBRARY CALLER_CODE\n");
    return 2;
  }
  const uint32_t code = (uint32_t)strtoul(argv[2], NULL, 0);
  for (int i = 0; i < WARM_UP; ++i) {
    if (cycle(argv[1], code) != 1) {
      fprintf(stderr, "load_cycles: the library beside the sample dictionary found no apple\n");
      return 1;
    }
  }
  const long long before = address_space();
  long long most = before;
  for (int i = 0; i < CYCLES; ++i) {
    if (cycle(argv[1], code) != 1) {
      fprintf(stderr, "load_cycles: cycle %d found no apple\n", i);
      return 1;
    }
    const long long now = address_space();
    if (now > most) most = now;
  }
  const long long after = address_space();
  printf("load_cycles: %d cycles, address space %lld -> %lld bytes (at most %lld)\n", CYCLES,
         before, after, most);
  if (before < 0 || after - before >= MAX_GROWTH_BYTES) {
    fprintf(stderr, "load_cycles: the address space grew by %lld bytes\n", after - before);
    return 1;
  }
  return 0;
}

// Batch mode: one request per line of standard input, the answers on
// standard output in the order of the lines.
#ifndef VOKADIC_TOOLS_HOST_BATCH_RUN_H_
#define VOKADIC_TOOLS_HOST_BATCH_RUN_H_

#include <cstddef>
#include <cstdint>
#include <functional>

#include "text/engine/request.h"

namespace vokadic::host {

struct BatchSetup {
  text::Mode mode = text::Mode::kLookup;
  text::Options options;
  bool json = false;
  // Threads that may rank the suggestions of misses while further lines
  // wait (RankingWorkers); 0 ranks every miss on the calling thread.
  size_t rankingWorkers = 0;
  // Called every kLinesBetweenReleases lines, to let the pages the
  // lookups mapped in go (EngineStack::ReleaseReadPages); may be empty.
  std::function<void()> releasePages;
};

// How many lines a batch answers between two calls of releasePages. The
// pages of the files a batch maps are mostly touched within its first
// lines; letting them go every 10,000 lines took the peak of 100k tokens
// from 17.9 to 16.8 MB for 1 % more time (every 1,000: no lower, 5 %).
inline constexpr size_t kLinesBetweenReleases = 10000;

// Files longer than this are read by pread in a batch (MapFilesUpTo):
// the two text files of the open dictionary, not the directories.
inline constexpr int64_t kBatchMappedFileBytes = 4 * 1024 * 1024;

struct BatchOutcome {
  bool anyFound = false;
  bool anyTrouble = false;  // a line could not be looked up
};

// Answers are written out whenever the input has no further line
// waiting: a program that writes a line and waits for its answer gets it
// then, and a file of lookups costs a write per buffer, not per line. The
// engine calls are all made on the calling thread, in the order of the
// lines; with lines waiting, a miss's suggestions may be ranked on a
// worker meanwhile, its answer and those after it held back until then.
BatchOutcome RunBatch(text::Session* session, const BatchSetup& setup);

}  // namespace vokadic::host

#endif  // VOKADIC_TOOLS_HOST_BATCH_RUN_H_

// The data files held open from their first open (or attach) to detach.
//
// A loaded dictionary is read through the descriptors opened first, so a
// rebuild that renames new files over the old ones is seen only after a
// reload, never half, and a record read costs no open or close. A file that
// could not be opened is not remembered: the next open tries again.
#ifndef VOKADIC_PLATFORM_POSIX_KEPT_FILES_H_
#define VOKADIC_PLATFORM_POSIX_KEPT_FILES_H_

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vokadic::platform::posix {

struct BlockCache;

// What tells one file from another and a file from itself rewritten: the
// identity a rename replaces (device, inode) and what a write in place
// changes (size, modification time).
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

// One held file: its descriptor, its stamp at open and, when reads copy
// from a mapping, the read-only mapping of its whole length as it was at
// open. `failures` counts the reads that found the mapping cut short, and
// those refused after the first: once cut short, the file's reads deliver
// nothing.
struct KeptFile {
  int descriptor = -1;
  const uint8_t* mapping = nullptr;
  int64_t mappedLength = 0;
  FileStamp stamp;
  mutable std::atomic<uint32_t> failures{0};
  // For a file held unmapped for its length (SetMappedLengthLimit): its
  // recently read blocks, or nullptr (each read is then one pread).
  BlockCache* blocks = nullptr;
};

// Opens `path` read-only without blocking and accepts it only when it is a
// regular file: a FIFO, a device or a folder is refused as a missing file
// is. Returns the descriptor (and its length in `length`, its stamp in
// `stamp`, when given), or -1.
int OpenRegularFile(const char* path, int64_t* length = nullptr, FileStamp* stamp = nullptr);

// The stamp of the open file `descriptor`, or of the file at `path`; false
// when it cannot be had.
bool StampOf(int descriptor, FileStamp* stamp);
bool StampOfPath(const char* path, FileStamp* stamp);

// One dictionary's held files.
struct KeptTable;

// A new, empty table; nullptr when memory is short.
KeptTable* CreateKeptTable();
// Releases the table's files and frees it; nullptr is ignored.
void DestroyKeptTable(KeptTable* table);

// The held file for `path` in `table`, opening and holding it on first use;
// nullptr when it cannot be opened or no slot is free (the caller then opens
// it for this use only).
const KeptFile* KeepFile(KeptTable* table, const char* path);

// Closes and unmaps every file the table holds.
void ReleaseKeptFiles(KeptTable* table);
// Drops the pages of the table's mappings from the process (MADV_DONTNEED:
// a read-only mapping of a file maps them again from the page cache on the
// next read); the files stay held and mapped.
void ReleaseKeptPages(KeptTable* table);

// True when every file of the table is still the file at its path (an
// install renamed none of them away since it was opened).
bool KeptFilesAreCurrent(KeptTable* table);
// True when a file of the table was found cut short by a read, or its size
// or modification time is no longer what it was at open (it was written
// in place).
bool KeptFilesChanged(KeptTable* table);

// The reads of the table's files that failed for a file cut short, so far.
uint64_t KeptFileFailures(const KeptTable* table);

// Called with each path just before it is opened to be held; for tests
// that change a folder between the opens of one attach.
void SetKeepHook(void (*hook)(const char* path));

// Whether new holds map their files (reads copy from the mapping) or keep
// only the descriptor (reads are one pread), in every table of the process.
// Already held files keep theirs.
void SetMappedReads(bool mapped);
// Files held from now on that are longer than `bytes` keep only their
// descriptor even while reads are mapped (INT64_MAX, the default: none).
void SetMappedLengthLimit(int64_t bytes);

}  // namespace vokadic::platform::posix

#endif  // VOKADIC_PLATFORM_POSIX_KEPT_FILES_H_

// The data files held open from their first open (or attach) to detach.
//
// A loaded dictionary is read through the descriptors opened first, so a
// rebuild that renames new files over the old ones is seen only after a
// reload, never half, and a record read costs no open or close. A file that
// could not be opened is not remembered: the next open tries again.
#ifndef VOKADIC_PLATFORM_POSIX_KEPT_FILES_H_
#define VOKADIC_PLATFORM_POSIX_KEPT_FILES_H_

#include <cstddef>
#include <cstdint>

namespace vokadic::platform::posix {

// One held file: its descriptor and, when reads copy from a mapping, the
// read-only mapping of its whole length as it was at open.
struct KeptFile {
  int descriptor;
  const uint8_t* mapping;
  int64_t mappedLength;
};

// Opens `path` read-only without blocking and accepts it only when it is a
// regular file: a FIFO, a device or a folder is refused as a missing file
// is. Returns the descriptor (and its length in `length` when given), or -1.
int OpenRegularFile(const char* path, int64_t* length = nullptr);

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

// Whether new holds map their files (reads copy from the mapping) or keep
// only the descriptor (reads are one pread), in every table of the process.
// Already held files keep theirs.
void SetMappedReads(bool mapped);

}  // namespace vokadic::platform::posix

#endif  // VOKADIC_PLATFORM_POSIX_KEPT_FILES_H_

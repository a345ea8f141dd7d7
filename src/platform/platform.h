// The engine's whole view of the operating system. Only src/platform/
// includes system headers; every other folder goes through these calls.
// One backend per platform lives beside this header (posix/, win32/).
#ifndef VOKADIC_PLATFORM_PLATFORM_H_
#define VOKADIC_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>

namespace vokadic::platform {

// The loader's module handle of this library, or any other address inside
// it: on Windows an HMODULE is its module's base address, and on POSIX
// dladdr resolves an address to the file that holds it.
using ModuleHandle = void*;
// An open file, or kInvalidFile.
using FileHandle = intptr_t;
// The hidden sorted list behind the word list, or nullptr.
using ListHandle = void*;

inline constexpr FileHandle kInvalidFile = -1;

// Loader notification reasons, as the Windows loader numbers them.
inline constexpr uint32_t kProcessDetach = 0;
inline constexpr uint32_t kProcessAttach = 1;
inline constexpr uint32_t kThreadAttach = 2;
inline constexpr uint32_t kThreadDetach = 3;

// Separator that ends the data directory (the library's own folder), and
// the capacity, terminator included, of the buffer that receives the
// module's path: the Windows loader's 256 bytes there, PATH_MAX on POSIX.
// A longer path is reported as failure, never cut.
#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
inline constexpr size_t kModulePathCapacity = 256;
#else
inline constexpr char kPathSeparator = '/';
inline constexpr size_t kModulePathCapacity = 4096;
#endif

// Writes the full path of the module's file, NUL-terminated, into `path`
// (of `capacity` bytes). Returns its length, or 0 (and an empty path when
// capacity allows) when it cannot be had or does not fit.
size_t ModuleFileName(ModuleHandle module, char* path, size_t capacity);

// The data files one dictionary holds open (HoldFile), or nullptr: every
// handle then opens its file for that one use. Each engine owns its own, so
// that engines over different folders, or over the same folder at different
// times, never read each other's files.
using HeldFileSet = void*;

// A new, empty set of held files; nullptr when memory is short (or on
// Windows, which holds nothing).
HeldFileSet CreateHeldFiles();
// Lets every held file of the set go and frees the set; nullptr is ignored.
void DestroyHeldFiles(HeldFileSet held);

// File access by path, absolute offset and length. Opens read-only, through
// the files `held` keeps when it keeps this path.
FileHandle OpenFile(HeldFileSet held, const char* path);
// Moves to `offset` from the start; returns the new position or -1.
int32_t SeekFile(FileHandle file, int32_t offset);
// Returns the file's length, or -1.
int32_t FileLength(FileHandle file);
// Reads up to `count` bytes at the current position; returns the number
// delivered (0 at the end of the file), or -1 on error.
int32_t ReadFile(FileHandle file, void* buffer, int32_t count);
// The next `count` bytes at the current position where they can be read
// in place, as ReadFile would deliver them: their address, how many there
// are (fewer at the end of the file) in `available`, and the position moved
// past them. nullptr when this backend can only copy (read with ReadFile
// then). The bytes stay readable until the set's ReleaseFiles.
const uint8_t* ReadInPlace(FileHandle file, int32_t count, int32_t* available);
void CloseFile(FileHandle file);
// On POSIX a data file stays open in its set from its first OpenFile (or
// HoldFile) to ReleaseFiles, and every later handle of the same path through
// that set reads that open file: a dictionary replaced by renames under a
// loaded library goes on answering from the files it had, and a read costs no
// open or close. Only regular files open; a FIFO, device or folder fails as a
// missing file. A held file is read by copying from a read-only mapping of it
// (4 to 5 times faster than a pread each, docs/benchmarks.md), so it should be
// replaced by a rename, never rewritten in place: a mapped file cut short
// under a loaded library reads as nothing from then on (HeldFilesChanged).
// The Windows backend opens the file anew for every handle (a host there may
// replace the files while the DLL is loaded), and HoldFile and ReleaseFiles
// do nothing.
void HoldFile(HeldFileSet held, const char* path);
void ReleaseFiles(HeldFileSet held);
// Whether every file `held` holds is still the file at its path: no
// rename has put another in its place since it was opened. True for a set
// that holds nothing (and on Windows).
bool HeldFilesAreCurrent(HeldFileSet held);
// Whether a held file has been damaged under the set: a read found it cut
// short (its reads then deliver nothing), or its size or modification time
// differs from what it was at open, as after a write in place. Reads of a
// cut-short mapping fail instead of faulting the process (posix/bus_guard.h).
bool HeldFilesChanged(HeldFileSet held);
// How many reads of `held`'s files have failed for a file cut short so far
// (0 for nullptr, and on Windows); a request that raised it read too little
// to be trusted.
uint64_t HeldFileFailures(HeldFileSet held);
// Whether anything (a file, a folder, a link) is at `path`.
bool PathExists(const char* path);
void PauseMilliseconds(uint32_t milliseconds);
#if !defined(_WIN32)
// Called with each path just before a set opens it to hold it; for tests
// that change a folder between the opens of one attach (nullptr: none).
void SetHoldHook(void (*hook)(const char* path));
// Whether files held from now on are read by copying from a read-only
// mapping (true, the default) or by one pread each (false); for the
// benchmark that compares the two.
void UseMappedReads(bool mapped);
// Files held from now on that are longer than `bytes` are read by one
// pread a record even while reads are mapped: a long batch then holds
// none of their pages (the default, INT64_MAX, maps every file).
void MapFilesUpTo(int64_t bytes);
// Lets the pages of `held`'s mappings go from the process (they stay in
// the page cache, and the next read maps them again): what a long batch
// has read so far then stops counting in its resident size.
void ReleaseHeldPages(HeldFileSet held);
#endif

// The one lock that serialises SearchWords in a process: a mutex on POSIX,
// nothing on Windows, where every call must come from the thread that owns
// the word list's window and a lock could wait on that thread forever.
void LockEngine();
void UnlockEngine();
class EngineLockGuard {
 public:
  EngineLockGuard() { LockEngine(); }
  ~EngineLockGuard() { UnlockEngine(); }
  EngineLockGuard(const EngineLockGuard&) = delete;
  EngineLockGuard& operator=(const EngineLockGuard&) = delete;
};

// The sorted list: the system's sorted list control on Windows, and on
// POSIX a list that keeps the control's order (posix/list_collation.h):
// ascending, letter case ignored, ASCII in the control's word sort, GB2312
// characters after ASCII. A new entry equal to existing ones goes in front
// of the one a bisection of the list meets first, as the control places it.
ListHandle CreateList(ModuleHandle owner);
void DestroyList(ListHandle list);
int32_t ListCount(ListHandle list);
// Index of an entry whose whole text equals `text` ignoring letter case,
// searching from index 1 to the end and then index 0; negative if none,
// and always for an empty text.
int32_t ListFindExact(ListHandle list, const char* text);
// Inserts a copy of `text` at its sorted place; returns that index, or a
// negative value on failure.
int32_t ListAdd(ListHandle list, const char* text);
// Adds many entries where their indexes are not needed: the same effect as
// ListAdd in the same order. On POSIX a whole fill costs one sort, not one
// insertion each (unless it holds entries equal but for case).
void ListAddMany(ListHandle list, const char* const* texts, int32_t count);
void ListDelete(ListHandle list, int32_t index);
// Copies entry `index` with its NUL into `buffer` of `capacity` bytes.
// Returns its length, or -1 (and an empty buffer) when the index is out of
// range or the text does not fit.
int32_t ListGetText(ListHandle list, int32_t index, char* buffer,
                    size_t capacity);

// Lower-cases `count` bytes in place with the ANSI code page's mapping,
// which for the hosts' Chinese code page is: ASCII capitals and GB2312's
// full-width Latin, Greek and Cyrillic capitals; a double-byte character's
// trail byte is never read as ASCII, and a lead byte cut off by `count`
// stays as it is. Chinese characters are left unchanged.
void LowerAnsi(char* text, size_t count);

// The process heap. HeapAllocate returns nullptr for 0 bytes or when
// memory is short.
void* HeapAllocate(size_t bytes);
void HeapRelease(void* block);
// Makes allocation number `after` + 1 from now fail (and every one after
// it, while `count` lasts), so tests can reach the out-of-memory paths.
void InjectHeapFailures(uint32_t after, uint32_t count);

// Counters of platform calls, for tests and benchmarks that must observe
// what a request cost (files opened, list rebuilds, entries added): the
// calls made on the calling thread.
struct CallCounters {
  uint64_t filesOpened;
  uint64_t listsCreated;
  uint64_t entriesAdded;
};
CallCounters& Counters();
// Adds one to a counter of the calling thread's Counters().
void Tally(uint64_t& counter);

}  // namespace vokadic::platform

#endif  // VOKADIC_PLATFORM_PLATFORM_H_

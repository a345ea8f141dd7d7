// File access by path, absolute offset and length, over POSIX descriptors.
//
// A handle is a cursor: a position over a held file (kept_files.h), or over
// a descriptor of its own when the file could not be held. Closing a handle
// ends the cursor; the held file stays open until ReleaseFiles.
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/platform.h"
#include "platform/posix/block_cache.h"
#include "platform/posix/bus_guard.h"
#include "platform/posix/kept_files.h"

namespace vokadic::platform {
namespace {

struct Cursor {
  const posix::KeptFile* kept;  // nullptr: `descriptor` is this cursor's own
  int descriptor;
  int64_t position;
};

// A request holds one or two handles at a time; a host or test that holds
// more gets cursors from the heap.
constexpr size_t kPooledCursors = 64;
// Slots each thread looks at first: its own, so that engines on several
// threads do not claim (and write) the same slots.
constexpr size_t kSlotsPerThread = 2;
// Bytes of a cache line: a slot written by one thread shares none with
// another's.
constexpr size_t kCacheLineBytes = 64;

// Each pooled cursor is claimed by an atomic flag (exchange, acquire) and
// given back by a release store: a record read takes no lock. Each slot
// has a cache line of its own and each thread begins at slots of its own:
// with one pool of adjacent cursors, every record read on one CPU took the
// line from another, half of a loaded server's CPU time.
struct alignas(kCacheLineBytes) CursorSlot {
  std::atomic<bool> taken{false};
  Cursor cursor{};
};

struct CursorPool {
  CursorSlot slots[kPooledCursors];
  std::atomic<size_t> threads{0};
};

CursorPool& Pool() {
  static CursorPool pool;
  return pool;
}

// The first slot this thread looks at, given once a thread.
size_t FirstSlot(CursorPool& pool) {
  thread_local const size_t first =
      (pool.threads.fetch_add(1, std::memory_order_relaxed) * kSlotsPerThread) % kPooledCursors;
  return first;
}

Cursor* TakeCursor() {
  CursorPool& pool = Pool();
  const size_t first = FirstSlot(pool);
  for (size_t n = 0; n < kPooledCursors; ++n) {
    CursorSlot& slot = pool.slots[(first + n) % kPooledCursors];
    if (!slot.taken.load(std::memory_order_relaxed) &&
        !slot.taken.exchange(true, std::memory_order_acquire))
      return &slot.cursor;
  }
  return new (std::nothrow) Cursor{};
}

void GiveBack(Cursor* cursor) {
  CursorPool& pool = Pool();
  const auto base = reinterpret_cast<uintptr_t>(pool.slots);
  const auto at = reinterpret_cast<uintptr_t>(cursor);
  if (at >= base && at < base + sizeof pool.slots) {
    pool.slots[(at - base) / sizeof(CursorSlot)].taken.store(false, std::memory_order_release);
    return;
  }
  delete cursor;
}

Cursor* AsCursor(FileHandle file) {
  return file == kInvalidFile ? nullptr : reinterpret_cast<Cursor*>(file);
}

int DescriptorOf(const Cursor& cursor) {
  return cursor.kept != nullptr ? cursor.kept->descriptor : cursor.descriptor;
}

// Up to `count` bytes at `offset` by pread, to the end of the file.
int32_t ReadDescriptor(int descriptor, int64_t offset, char* at, int32_t count) {
  int32_t done = 0;
  // A regular file may still deliver less than asked; keep reading to the end.
  while (done < count) {
    const ssize_t got = ::pread(descriptor, at + done,
                                static_cast<size_t>(count - done), offset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return done > 0 ? done : -1;
    if (got == 0) break;
    done += static_cast<int32_t>(got);
  }
  return done;
}

}  // namespace

FileHandle OpenFile(HeldFileSet held, const char* path) {
  Tally(Counters().filesOpened);
  const posix::KeptFile* kept =
      held != nullptr
          ? posix::KeepFile(static_cast<posix::KeptTable*>(held), path)
          : nullptr;
  int own = -1;
  if (kept == nullptr) {
    own = posix::OpenRegularFile(path);
    if (own < 0) return kInvalidFile;
  }
  Cursor* cursor = TakeCursor();
  if (cursor == nullptr) {
    if (own >= 0) ::close(own);
    return kInvalidFile;
  }
  cursor->kept = kept;
  cursor->descriptor = own;
  cursor->position = 0;
  return reinterpret_cast<FileHandle>(cursor);
}

int32_t SeekFile(FileHandle file, int32_t offset) {
  Cursor* cursor = AsCursor(file);
  if (cursor == nullptr || offset < 0) return -1;
  cursor->position = offset;
  return offset;
}

int32_t FileLength(FileHandle file) {
  const Cursor* cursor = AsCursor(file);
  if (cursor == nullptr) return -1;
  struct stat status {};
  if (::fstat(DescriptorOf(*cursor), &status) != 0) return -1;
  int64_t length = status.st_size;
  // Reads from a mapping see the file as long as it was when mapped.
  if (cursor->kept != nullptr && cursor->kept->mapping != nullptr)
    length = cursor->kept->mappedLength;
  // Offsets are signed 32-bit in the format; a larger file is unusable.
  if (length < 0 || length > INT32_MAX) return -1;
  return static_cast<int32_t>(length);
}

int32_t ReadFile(FileHandle file, void* buffer, int32_t count) {
  Cursor* cursor = AsCursor(file);
  if (cursor == nullptr || count < 0) return -1;
  auto* at = static_cast<char*>(buffer);
  int32_t done;
  if (cursor->kept != nullptr && cursor->kept->failures.load(std::memory_order_relaxed) != 0) {
    cursor->kept->failures.fetch_add(1, std::memory_order_relaxed);
    return -1;
  }
  if (cursor->kept != nullptr && cursor->kept->mapping != nullptr) {
    const int64_t left = std::max<int64_t>(cursor->kept->mappedLength - cursor->position, 0);
    done = static_cast<int32_t>(std::min<int64_t>(count, left));
    // A file cut short under its mapping fails the copy instead of ending
    // the process; the file then reads as nothing until it is reopened.
    if (done > 0 && !posix::GuardedCopy(at, cursor->kept->mapping + cursor->position,
                                        static_cast<size_t>(done))) {
      cursor->kept->failures.fetch_add(1, std::memory_order_relaxed);
      return -1;
    }
  } else if (cursor->kept != nullptr && cursor->kept->blocks != nullptr) {
    done = posix::ReadThroughCache(cursor->kept->blocks, cursor->kept->descriptor,
                                   cursor->position, at, count);
    if (done < 0) return -1;
  } else {
    done = ReadDescriptor(DescriptorOf(*cursor), cursor->position, at, count);
    if (done < 0) return -1;
  }
  cursor->position += done;
  return done;
}

const uint8_t* ReadInPlace(FileHandle file, int32_t count, int32_t* available) {
  *available = 0;
  Cursor* cursor = AsCursor(file);
  if (cursor == nullptr || count < 0 || cursor->kept == nullptr ||
      cursor->kept->mapping == nullptr) {
    return nullptr;
  }
  // The caller reads these bytes unguarded, so they are offered only while
  // the file is as long as its mapping (else ReadFile copies, guarded).
  struct stat status {};
  if (cursor->kept->failures.load(std::memory_order_relaxed) != 0 ||
      ::fstat(cursor->kept->descriptor, &status) != 0 ||
      status.st_size < cursor->kept->mappedLength) {
    return nullptr;
  }
  const int64_t left = std::max<int64_t>(cursor->kept->mappedLength - cursor->position, 0);
  *available = static_cast<int32_t>(std::min<int64_t>(count, left));
  const uint8_t* at = cursor->kept->mapping + std::min(cursor->position, cursor->kept->mappedLength);
  cursor->position += *available;
  return at;
}

void CloseFile(FileHandle file) {
  Cursor* cursor = AsCursor(file);
  if (cursor == nullptr) return;
  if (cursor->kept == nullptr && cursor->descriptor >= 0) ::close(cursor->descriptor);
  GiveBack(cursor);
}

HeldFileSet CreateHeldFiles() { return posix::CreateKeptTable(); }

void DestroyHeldFiles(HeldFileSet held) {
  posix::DestroyKeptTable(static_cast<posix::KeptTable*>(held));
}

void HoldFile(HeldFileSet held, const char* path) {
  if (held != nullptr)
    posix::KeepFile(static_cast<posix::KeptTable*>(held), path);
}

void ReleaseFiles(HeldFileSet held) {
  if (held != nullptr)
    posix::ReleaseKeptFiles(static_cast<posix::KeptTable*>(held));
}

void UseMappedReads(bool mapped) { posix::SetMappedReads(mapped); }

void MapFilesUpTo(int64_t bytes) { posix::SetMappedLengthLimit(bytes); }

void ReleaseHeldPages(HeldFileSet held) {
  if (held != nullptr) posix::ReleaseKeptPages(static_cast<posix::KeptTable*>(held));
}

bool HeldFilesAreCurrent(HeldFileSet held) {
  return held == nullptr || posix::KeptFilesAreCurrent(static_cast<posix::KeptTable*>(held));
}

bool HeldFilesChanged(HeldFileSet held) {
  return held != nullptr && posix::KeptFilesChanged(static_cast<posix::KeptTable*>(held));
}

uint64_t HeldFileFailures(HeldFileSet held) {
  return held == nullptr ? 0 : posix::KeptFileFailures(static_cast<posix::KeptTable*>(held));
}

bool PathExists(const char* path) {
  struct stat status {};
  return ::lstat(path, &status) == 0;
}

void PauseMilliseconds(uint32_t milliseconds) {
  constexpr long kNanosecondsPerMillisecond = 1000000;
  constexpr uint32_t kMillisecondsPerSecond = 1000;
  struct timespec wait {};
  wait.tv_sec = milliseconds / kMillisecondsPerSecond;
  wait.tv_nsec = static_cast<long>(milliseconds % kMillisecondsPerSecond) * kNanosecondsPerMillisecond;
  while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

void SetHoldHook(void (*hook)(const char* path)) { posix::SetKeepHook(hook); }

}  // namespace vokadic::platform

#include "platform/posix/kept_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/platform.h"
#include "platform/posix/block_cache.h"
#include "platform/posix/bus_guard.h"

namespace vokadic::platform::posix {
namespace {

// The twelve data files with room to spare; a path beyond the table, or
// longer than a data path can be, is opened for its one use only.
constexpr size_t kKeptSlots = 16;
constexpr size_t kKeptPathCapacity = kModulePathCapacity + 16;

// The path is copied to the heap at its own length: sixteen slots with
// room for the longest path would span sixteen pages, each faulted in by
// a process that holds its first file.
struct Slot {
  char* path = nullptr;
  size_t pathLength;
  uint64_t tail;  // the path's last bytes (NameTail), compared first
  KeptFile file;
};

std::atomic<bool> gMappedReads{true};
// Files longer than this are read by pread even when reads are mapped.
std::atomic<int64_t> gMappedLengthLimit{INT64_MAX};
std::atomic<void (*)(const char*)> gKeepHook{nullptr};

FileStamp StampFrom(const struct stat& status) {
  FileStamp stamp;
  stamp.device = static_cast<uint64_t>(status.st_dev);
  stamp.inode = static_cast<uint64_t>(status.st_ino);
  stamp.size = static_cast<int64_t>(status.st_size);
  constexpr int64_t kNanosecondsPerSecond = 1000000000;
  stamp.modifiedNanoseconds = static_cast<int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond +
                              static_cast<int64_t>(status.st_mtim.tv_nsec);
  return stamp;
}

// Paths in the table share their folder and differ in the name at the end,
// so a slot is told apart by its path's last eight bytes before anything
// else is compared.
uint64_t NameTail(const char* path, size_t length) {
  uint64_t tail = 0;
  const size_t bytes = length < sizeof tail ? length : sizeof tail;
  std::memcpy(&tail, path + length - bytes, bytes);
  return tail;
}

bool SamePath(const Slot& slot, const char* path, size_t length, uint64_t tail) {
  return slot.tail == tail && slot.pathLength == length &&
         std::memcmp(slot.path, path, length) == 0;
}

// The whole file mapped read-only, or nullptr (an empty file maps to
// nothing, and reads then find no bytes, as they would with pread).
const uint8_t* MapWhole(int descriptor, int64_t length) {
  if (length <= 0) return nullptr;
  void* at = ::mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_PRIVATE,
                    descriptor, 0);
  return at == MAP_FAILED ? nullptr : static_cast<const uint8_t*>(at);
}

}  // namespace

// A slot is filled under `lock` and then published by raising `used`
// (release); a lookup reads `used` (acquire) and the slots below it without
// the lock, so finding a file already held costs no atomic write. Slots
// change again only after ReleaseKeptFiles, at unload, when no call is
// running.
struct KeptTable {
  std::mutex lock;
  Slot slots[kKeptSlots];
  std::atomic<size_t> used{0};
};

// Each table holds the bus guard from creation to destruction, so that
// the handler goes before the code it runs can be unloaded.
KeptTable* CreateKeptTable() {
  auto* table = new (std::nothrow) KeptTable;
  if (table != nullptr) HoldBusGuard();
  return table;
}

void DestroyKeptTable(KeptTable* table) {
  if (table == nullptr) return;
  ReleaseKeptFiles(table);
  delete table;
  ReleaseBusGuard();
}

bool StampOf(int descriptor, FileStamp* stamp) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return false;
  *stamp = StampFrom(status);
  return true;
}

bool StampOfPath(const char* path, FileStamp* stamp) {
  struct stat status {};
  if (::stat(path, &status) != 0) return false;
  *stamp = StampFrom(status);
  return true;
}

void SetKeepHook(void (*hook)(const char* path)) { gKeepHook.store(hook); }

int OpenRegularFile(const char* path, int64_t* length, FileStamp* stamp) {
  int descriptor;
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  do {
    descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return -1;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return -1;
  }
  if (length != nullptr) *length = status.st_size;
  if (stamp != nullptr) *stamp = StampFrom(status);
  return descriptor;
}

const KeptFile* KeepFile(KeptTable* held, const char* path) {
  const size_t length = strnlen(path, kKeptPathCapacity);
  if (length >= kKeptPathCapacity) return nullptr;
  const uint64_t tail = NameTail(path, length);
  KeptTable& table = *held;
  size_t used = table.used.load(std::memory_order_acquire);
  for (size_t i = 0; i < used; ++i)
    if (SamePath(table.slots[i], path, length, tail)) return &table.slots[i].file;

  std::lock_guard<std::mutex> hold(table.lock);
  // Another thread may have held it, or others, since the look above.
  const size_t seen = used;
  used = table.used.load(std::memory_order_relaxed);
  for (size_t i = seen; i < used; ++i)
    if (SamePath(table.slots[i], path, length, tail)) return &table.slots[i].file;
  if (used == kKeptSlots) return nullptr;

  if (auto* hook = gKeepHook.load()) hook(path);
  int64_t fileLength = 0;
  FileStamp stamp;
  const int descriptor = OpenRegularFile(path, &fileLength, &stamp);
  if (descriptor < 0) return nullptr;
  Slot& slot = table.slots[used];
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy == nullptr) {
    ::close(descriptor);
    return nullptr;
  }
  std::memcpy(copy, path, length + 1);
  slot.path = copy;
  slot.pathLength = length;
  slot.tail = tail;
  slot.file.descriptor = descriptor;
  slot.file.mapping = nullptr;
  slot.file.mappedLength = 0;
  slot.file.failures.store(0, std::memory_order_relaxed);
  slot.file.stamp = stamp;
  slot.file.blocks = nullptr;
  if (gMappedReads.load(std::memory_order_relaxed)) {
    if (fileLength <= gMappedLengthLimit.load(std::memory_order_relaxed)) {
      slot.file.mapping = MapWhole(descriptor, fileLength);
      if (slot.file.mapping != nullptr) slot.file.mappedLength = fileLength;
    } else {
      slot.file.blocks = CreateBlockCache();
    }
  }
  table.used.store(used + 1, std::memory_order_release);
  return &slot.file;
}

void ReleaseKeptFiles(KeptTable* held) {
  KeptTable& table = *held;
  std::lock_guard<std::mutex> hold(table.lock);
  const size_t used = table.used.load(std::memory_order_relaxed);
  table.used.store(0, std::memory_order_release);
  for (size_t i = 0; i < used; ++i) {
    KeptFile& file = table.slots[i].file;
    if (file.mapping != nullptr)
      ::munmap(const_cast<uint8_t*>(file.mapping), static_cast<size_t>(file.mappedLength));
    DestroyBlockCache(file.blocks);
    file.blocks = nullptr;
    ::close(file.descriptor);
    std::free(table.slots[i].path);
    table.slots[i].path = nullptr;
    table.slots[i].pathLength = 0;
  }
}

void ReleaseKeptPages(KeptTable* held) {
  const size_t used = held->used.load(std::memory_order_acquire);
  for (size_t i = 0; i < used; ++i) {
    const KeptFile& file = held->slots[i].file;
    if (file.mapping != nullptr)
      ::madvise(const_cast<uint8_t*>(file.mapping), static_cast<size_t>(file.mappedLength),
                MADV_DONTNEED);
  }
}

bool KeptFilesAreCurrent(KeptTable* held) {
  KeptTable& table = *held;
  std::lock_guard<std::mutex> hold(table.lock);
  const size_t used = table.used.load(std::memory_order_relaxed);
  for (size_t i = 0; i < used; ++i) {
    FileStamp now;
    const FileStamp& then = table.slots[i].file.stamp;
    if (!StampOfPath(table.slots[i].path, &now) || now.device != then.device ||
        now.inode != then.inode)
      return false;
  }
  return true;
}

bool KeptFilesChanged(KeptTable* held) {
  KeptTable& table = *held;
  const size_t used = table.used.load(std::memory_order_acquire);
  for (size_t i = 0; i < used; ++i) {
    const KeptFile& file = table.slots[i].file;
    FileStamp now;
    if (file.failures.load(std::memory_order_relaxed) != 0 || !StampOf(file.descriptor, &now) ||
        !(now == file.stamp))
      return true;
  }
  return false;
}

uint64_t KeptFileFailures(const KeptTable* held) {
  const size_t used = held->used.load(std::memory_order_acquire);
  uint64_t failures = 0;
  for (size_t i = 0; i < used; ++i)
    failures += held->slots[i].file.failures.load(std::memory_order_relaxed);
  return failures;
}

void SetMappedReads(bool mapped) {
  gMappedReads.store(mapped, std::memory_order_relaxed);
}

void SetMappedLengthLimit(int64_t bytes) {
  gMappedLengthLimit.store(bytes, std::memory_order_relaxed);
}

}  // namespace vokadic::platform::posix

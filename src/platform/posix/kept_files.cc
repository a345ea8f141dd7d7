#include "platform/posix/kept_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/platform.h"

namespace vokadic::platform::posix {
namespace {

// The twelve data files with room to spare; a path beyond the table, or
// longer than a data path can be, is opened for its one use only.
constexpr size_t kKeptSlots = 16;
constexpr size_t kKeptPathCapacity = kModulePathCapacity + 16;

struct Slot {
  char path[kKeptPathCapacity];
  size_t pathLength;
  KeptFile file;
};

struct Table {
  std::mutex lock;
  Slot slots[kKeptSlots];
  size_t used = 0;
  bool mappedReads = true;
};

Table& Kept() {
  static Table table;
  return table;
}

// Paths in the table share their folder and differ in the name at the end,
// so the comparison starts there.
constexpr size_t kNameBytes = 12;

bool SamePath(const Slot& slot, const char* path, size_t length) {
  if (slot.pathLength != length) return false;
  const size_t tail = length < kNameBytes ? length : kNameBytes;
  return std::memcmp(slot.path + length - tail, path + length - tail, tail) == 0 &&
         std::memcmp(slot.path, path, length - tail) == 0;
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

int OpenRegularFile(const char* path, int64_t* length) {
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
  return descriptor;
}

const KeptFile* KeepFile(const char* path) {
  const size_t length = strnlen(path, kKeptPathCapacity);
  if (length >= kKeptPathCapacity) return nullptr;
  Table& table = Kept();
  std::lock_guard<std::mutex> hold(table.lock);
  for (size_t i = 0; i < table.used; ++i)
    if (SamePath(table.slots[i], path, length)) return &table.slots[i].file;
  if (table.used == kKeptSlots) return nullptr;

  int64_t fileLength = 0;
  const int descriptor = OpenRegularFile(path, &fileLength);
  if (descriptor < 0) return nullptr;
  Slot& slot = table.slots[table.used];
  std::memcpy(slot.path, path, length + 1);
  slot.pathLength = length;
  slot.file = {descriptor, nullptr, 0};
  if (table.mappedReads) {
    slot.file.mapping = MapWhole(descriptor, fileLength);
    if (slot.file.mapping != nullptr) slot.file.mappedLength = fileLength;
  }
  ++table.used;
  return &slot.file;
}

void ReleaseKeptFiles() {
  Table& table = Kept();
  std::lock_guard<std::mutex> hold(table.lock);
  for (size_t i = 0; i < table.used; ++i) {
    KeptFile& file = table.slots[i].file;
    if (file.mapping != nullptr)
      ::munmap(const_cast<uint8_t*>(file.mapping), static_cast<size_t>(file.mappedLength));
    ::close(file.descriptor);
    table.slots[i].pathLength = 0;
  }
  table.used = 0;
}

void SetMappedReads(bool mapped) {
  Table& table = Kept();
  std::lock_guard<std::mutex> hold(table.lock);
  table.mappedReads = mapped;
}

}  // namespace vokadic::platform::posix

#include "text/headwords/cache_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace vokadic::text {
namespace {

template <typename T>
void AppendField(T value, std::string* out) {
  const auto wide = static_cast<uint64_t>(value);
  out->append(reinterpret_cast<const char*>(&wide), sizeof wide);
}

void AppendIdentity(const struct stat& status, std::string* identity) {
  AppendField(status.st_dev, identity);
  AppendField(status.st_ino, identity);
  AppendField(status.st_size, identity);
  AppendField(status.st_mtim.tv_sec, identity);
  AppendField(status.st_mtim.tv_nsec, identity);
  AppendField(status.st_ctim.tv_sec, identity);
  AppendField(status.st_ctim.tv_nsec, identity);
}

// Reads or writes all `size` bytes, past interruptions and short counts.
template <typename Call, typename Byte>
bool Whole(Call call, int fd, Byte* bytes, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t n = call(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool AppendFileIdentity(const std::string& path, std::string* identity) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return false;
  AppendIdentity(status, identity);
  return true;
}

bool ReadFileAndIdentity(const std::string& path, std::string* bytes, std::string* identity,
                         std::string* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open " + path;
    return false;
  }
  struct stat status;
  bool read = fstat(fd, &status) == 0 && status.st_size >= 0;
  if (read) {
    bytes->resize(static_cast<size_t>(status.st_size));
    read = Whole(::read, fd, bytes->data(), bytes->size());
  }
  close(fd);
  if (!read) {
    *error = "cannot read " + path;
    return false;
  }
  AppendIdentity(status, identity);
  return true;
}

MappedFile::~MappedFile() { Unmap(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Unmap();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

bool MappedFile::Map(const std::string& path) {
  Unmap();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status;
  if (fstat(fd, &status) != 0 || status.st_size <= 0) {
    close(fd);
    return false;
  }
  const auto size = static_cast<size_t>(status.st_size);
  void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (data == MAP_FAILED) return false;
  // A scan reads the rows it needs, scattered over the file: without
  // readahead a process that misses a few times holds what it read (unless
  // the page cache already holds the file in large folios, each mapped whole).
  madvise(data, size, MADV_RANDOM);
  data_ = data;
  size_ = size;
  return true;
}

void MappedFile::Unmap() {
  if (data_ != nullptr) munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

bool ReplaceFile(const std::string& path, const void* bytes, size_t size) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool written = Whole(::write, fd, static_cast<const char*>(bytes), size);
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace vokadic::text

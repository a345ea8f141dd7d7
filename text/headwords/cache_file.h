// The file operations a cache of derived data needs: what identifies a
// file's version, a whole file read together with that identity, a
// read-only mapping, and a replacement that readers never see half
// written.
#ifndef VOKADIC_TOOLS_FRONTEND_CACHE_FILE_H_
#define VOKADIC_TOOLS_FRONTEND_CACHE_FILE_H_

#include <cstddef>
#include <string>

namespace vokadic::text {

// Appends to `identity` what tells this version of the file at `path`
// from any other (device, inode, size, modification and change times, in
// fixed-width fields): a file replaced by a rename, or written to, has
// another. False when the file cannot be looked at.
bool AppendFileIdentity(const std::string& path, std::string* identity);

// Reads the whole file at `path` into `bytes`, and appends the identity
// of the very file read to `identity`. False with `error` when it cannot.
bool ReadFileAndIdentity(const std::string& path, std::string* bytes, std::string* identity,
                         std::string* error);

// A file mapped read-only, whole, until destroyed.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;

  // False (and nothing mapped) when the file is missing, empty or cannot
  // be mapped.
  bool Map(const std::string& path);
  const void* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void Unmap();
  void* data_ = nullptr;
  size_t size_ = 0;
};

// Writes `bytes` to a new file beside `path` and renames it to `path`, so
// that a reader finds the old file or the whole new one. False (and no
// file left behind) when it cannot.
bool ReplaceFile(const std::string& path, const void* bytes, size_t size);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_CACHE_FILE_H_

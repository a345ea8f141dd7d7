#include "text/headwords/headword_cache.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "text/headwords/headword_tables.h"

namespace vokadic::text {
namespace {

namespace fs = std::filesystem;

constexpr char kFilePrefix[] = "headwords-";
constexpr char kFileSuffix[] = ".index";
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Fnv1a(std::string_view bytes, uint64_t hash = kFnvOffset) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

}  // namespace

std::string HeadwordCache::TablesIdentity(const std::vector<std::string>& folders) {
  std::string identity;
  for (const std::string& folder : folders) {
    for (const std::string& path : HeadwordTablePaths(folder)) {
      if (!AppendFileIdentity(path, &identity)) return {};
    }
  }
  return identity;
}

std::string HeadwordCache::PathOf(const std::vector<std::string>& folders,
                                  std::string_view part) const {
  // Named by where the tables are, so that an index of a dictionary since
  // rebuilt is written over rather than left beside the new one.
  uint64_t hash = Fnv1a(part);
  for (const std::string& folder : folders) {
    for (const std::string& path : HeadwordTablePaths(folder)) {
      std::error_code failure;
      const fs::path absolute = fs::weakly_canonical(path, failure);
      hash = Fnv1a(failure ? path : absolute.string(), hash);
      hash = Fnv1a(std::string_view("\0", 1), hash);
    }
  }
  char name[sizeof kFilePrefix + 2 * sizeof hash + sizeof kFileSuffix];
  std::snprintf(name, sizeof name, "%s%016llx%s", kFilePrefix, static_cast<unsigned long long>(hash),
                kFileSuffix);
  return (fs::path(folder_) / name).string();
}

MappedFile HeadwordCache::Find(const std::vector<std::string>& folders,
                               std::string_view part) const {
  MappedFile file;
  if (enabled()) file.Map(PathOf(folders, part));
  return file;
}

bool HeadwordCache::Store(const std::vector<std::string>& folders, std::string_view part,
                          const void* bytes, size_t size) const {
  if (!enabled()) return false;
  std::error_code failure;
  fs::create_directories(folder_, failure);
  if (failure) return false;
  return ReplaceFile(PathOf(folders, part), bytes, size);
}

}  // namespace vokadic::text

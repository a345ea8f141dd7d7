// Built headword indexes kept as files, so that a later process maps one
// instead of reading and sorting the tables again. A file is named by the
// table files it was built from (their paths) and holds their identity
// (see AppendFileIdentity): a dictionary rebuilt since is no match, and
// its index is built anew and written over the old one.
#ifndef VOKADIC_TOOLS_FRONTEND_HEADWORD_CACHE_H_
#define VOKADIC_TOOLS_FRONTEND_HEADWORD_CACHE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/headwords/cache_file.h"

namespace vokadic::text {

class HeadwordCache {
 public:
  // No cache: nothing is looked for or written.
  HeadwordCache() = default;
  // Cache files in `folder` (made when first written to); empty for none.
  explicit HeadwordCache(std::string folder) : folder_(std::move(folder)) {}

  bool enabled() const { return !folder_.empty(); }
  const std::string& folder() const { return folder_; }

  // The identity of the table files of `folders` as they are now, empty
  // when one cannot be looked at.
  static std::string TablesIdentity(const std::vector<std::string>& folders);

  // The cache file of `part` (a name of the caller's) of the index of
  // `folders`, mapped; nothing mapped when there is none. What it holds is
  // unchecked.
  MappedFile Find(const std::vector<std::string>& folders, std::string_view part) const;
  // Writes the cache file of `part`; false when the folder cannot be made
  // or written to, which only means no cache.
  bool Store(const std::vector<std::string>& folders, std::string_view part, const void* bytes,
             size_t size) const;

  // Where the cache file of `part` is (for tests and for the user).
  std::string PathOf(const std::vector<std::string>& folders, std::string_view part) const;

 private:
  std::string folder_;
};

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_HEADWORD_CACHE_H_

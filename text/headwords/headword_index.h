// Every headword of one dictionary folder, English and Chinese, read once
// from its two table files (not the texts), for what a host offers around
// a lookup: suggestions for a miss, prefix and wildcard lists, completion.
#ifndef VOKADIC_TOOLS_FRONTEND_HEADWORD_INDEX_H_
#define VOKADIC_TOOLS_FRONTEND_HEADWORD_INDEX_H_

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "text/headwords/headword_cache.h"
#include "text/headwords/headword_image.h"

namespace vokadic::text {

struct TextList;

// A key of either kind of group, read as characters.
struct KeyView {
  const char* narrow = nullptr;  // or
  const char32_t* wide = nullptr;
  size_t length = 0;

  char32_t operator[](size_t i) const {
    return narrow != nullptr ? static_cast<unsigned char>(narrow[i]) : wide[i];
  }
  std::u32string Chars() const;
};
inline KeyView ViewOf(const NarrowGroup& group, size_t k) {
  KeyView view;
  view.narrow = group.Key(k);
  view.length = group.length;
  return view;
}
inline KeyView ViewOf(const WideGroup& group, size_t k) {
  KeyView view;
  view.wide = group.Key(k);
  view.length = group.length;
  return view;
}

// Key order: character by character, a key before the longer ones it begins.
int CompareKeys(const KeyView& a, const KeyView& b);

// The keys of `group` that begin with `prefix` (no longer than they are),
// as a range of key numbers.
template <typename Char>
std::pair<size_t, size_t> PrefixRange(const KeyGroup<Char>& group, std::u32string_view prefix) {
  const auto compare = [&](size_t k) {
    const Char* key = group.Key(k);
    for (size_t i = 0; i < prefix.size(); ++i) {
      const auto c = static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(key[i]));
      if (c != prefix[i]) return c < prefix[i] ? -1 : 1;
    }
    return 0;
  };
  // Where the keys of the prefix's first character lie, as far as is known.
  size_t low = 0, high = group.size();
  if (group.firstByteStarts != nullptr && !prefix.empty()) {
    if (prefix[0] >= kFirstBytes) return {group.size(), group.size()};
    low = group.firstByteStarts[prefix[0]];
    high = group.firstByteStarts[prefix[0] + 1];
  }
  const size_t last = high;
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (compare(middle) < 0) low = middle + 1; else high = middle;
  }
  // Most ranges asked for are empty or short: none when the first key
  // from `low` lacks the prefix, else its end found by steps that double.
  if (low == last || compare(low) != 0) return {low, low};
  size_t in = low;   // a key with the prefix
  size_t out = last; // past the keys with it
  for (size_t step = 1; in + step < out; step *= 2) {
    if (compare(in + step) != 0) {
      out = in + step;
      break;
    }
    in += step;
  }
  while (in + 1 < out) {
    const size_t middle = in + (out - in) / 2;
    if (compare(middle) == 0) in = middle; else out = middle;
  }
  return {low, in + 1};
}

class HeadwordIndex {
 public:
  HeadwordIndex();
  ~HeadwordIndex();
  HeadwordIndex(HeadwordIndex&&) noexcept;
  HeadwordIndex& operator=(HeadwordIndex&&) noexcept;

  // Reads the word and Chinese tables of each folder, one list for all:
  // from `cache` when it holds an index of these very files, else from
  // the tables, writing the index to `cache` for the next time. False
  // with `error` when a table cannot be read or its group table is
  // unusable.
  bool Load(const std::vector<std::string>& folders, std::string* error);
  bool Load(const std::vector<std::string>& folders, const HeadwordCache& cache, std::string* error);
  // True when the English keys were mapped from a cache file rather than
  // built from the tables.
  bool fromCache() const { return now_.mapped.data() != nullptr; }
  // Builds the index from headwords given in UTF-8 (for tests and for
  // hosts that have their own list).
  void Assign(std::vector<std::string> headwords);

  // The groups of keys `length` characters long, empty where none is.
  const NarrowGroup& Narrow(size_t length) const;
  const WideGroup& Wide(size_t length) const;
  // The wide keys that begin with a Han character are apart, in groups of
  // their own (read on first use).
  const WideGroup& HanWide(size_t length) const;
  // The first characters of the ASCII keys, each once, ascending.
  std::string_view initials() const { return now_.view.initials; }
  // One headword's text, by its number in the groups' firstWord ranges.
  std::string_view Text(uint32_t word) const;

  // Calls `visit` with each key that begins with the folded key `prefix`
  // and its range of headwords, in key order, until it returns false.
  void ForEachWithPrefix(std::u32string_view prefix,
                         const std::function<bool(const KeyView&, uint32_t, uint32_t)>& visit) const;

  // The most characters that any key shares with the beginning of the
  // folded key `key` (all of it when a key begins with it).
  size_t LongestSharedBeginning(std::u32string_view key) const;

  // Headwords whose key begins with FoldKey(prefix), in key order: at most
  // `limit` of those that `keep` accepts (every one when it is empty).
  using Keep = std::function<bool(std::string_view)>;
  std::vector<std::string> WithPrefix(std::string_view prefix, size_t limit,
                                      const Keep& keep = {}) const;
  // The same for `key`, already folded and read as characters.
  std::vector<std::string> WithKeyPrefix(std::u32string_view key, size_t limit,
                                         const Keep& keep = {}) const;
  // Headwords whose key matches the wildcard `pattern` after FoldKey:
  // * any run of characters, ? one character, [abc], [a-z] and [!abc] one
  // of a set; at most `limit`, in key order.
  std::vector<std::string> Matching(std::string_view pattern, size_t limit) const;

  // For browsing past the end of a first letter: the first English
  // headword, in byte order, of the nearest first byte after `word`'s
  // (`after`), or the last one of the nearest before it. Empty when there
  // is none, or `word` does not begin with an ASCII byte.
  std::string AcrossInitial(std::string_view word, bool after) const;

 private:
  // Headwords and their keys, by length, in one image (headword_image.h)
  // built here or mapped from a cache file; headword n of a part is word
  // `view.firstWord + n` of the index.
  struct Part {
    std::vector<uint64_t> built;
    MappedFile mapped;
    PartView view;

    // Lays `texts` out, their first headword numbered `firstWord`.
    void Build(const TextList& texts, uint32_t firstWord, std::string_view identity);
    // Takes the image of a cache file, when it is one of `identity`.
    bool Take(MappedFile file, std::string_view identity);
    const void* image() const;
    size_t imageBytes() const;
  };
  // The headwords that begin with a Han character, read from the tables
  // but decoded and sorted only when a list or a suggestion first needs
  // keys that begin outside ASCII.
  struct Han;

  const Part* HanPart() const;  // nullptr when there is none

  Part now_;
  std::unique_ptr<Han> han_;
};

// True when `key` holds a character outside ASCII.
bool IsWide(std::u32string_view key);

// True when `key` matches the wildcard `pattern` (see Matching); both are
// compared character by character.
bool WildcardMatch(std::u32string_view pattern, std::u32string_view key);

// A HeadwordIndex read on first use, once, however many threads ask.
class LazyHeadwordIndex {
 public:
  explicit LazyHeadwordIndex(std::string folder) : folders_{std::move(folder)} {}
  explicit LazyHeadwordIndex(std::vector<std::string> folders) : folders_(std::move(folders)) {}
  // The index, or nullptr with `error` saying why it could not be read
  // (the same error every time).
  const HeadwordIndex* Get(std::string* error);
  const std::vector<std::string>& folders() const { return folders_; }
  // Where the index is kept between processes; set before the first Get.
  void set_cache(HeadwordCache cache) { cache_ = std::move(cache); }
  // Called once the index has been read (set before the first Get): false
  // refuses it, with its error, as when the tables it was read from by
  // path are no longer the files the engines hold.
  void set_check(std::function<bool(std::string* error)> check) { check_ = std::move(check); }

 private:
  std::vector<std::string> folders_;
  HeadwordCache cache_;
  std::function<bool(std::string* error)> check_;
  std::once_flag once_;
  bool loaded_ = false;
  std::string error_;
  HeadwordIndex index_;
};

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_HEADWORD_INDEX_H_

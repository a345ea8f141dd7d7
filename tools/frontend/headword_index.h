// Every headword of one dictionary folder, English and Chinese, read once
// from its two table files (not the texts), for what a host offers around
// a lookup: suggestions for a miss, prefix and wildcard lists, completion.
#ifndef VOKADIC_TOOLS_FRONTEND_HEADWORD_INDEX_H_
#define VOKADIC_TOOLS_FRONTEND_HEADWORD_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vokadic::frontend {

struct Headword {
  std::string text;     // UTF-8, as the dictionary holds it
  std::string key;      // FoldKey(text)
  uint16_t length;      // characters in `key`
};

// The keys of one length, laid out for a scan: each field holds one
// entry per key, in the same order.
struct LengthGroup {
  std::vector<uint32_t> positions;  // in HeadwordIndex::sorted()
  std::vector<uint32_t> letters;    // LetterMask of the key
  std::vector<uint64_t> pairs;      // PairMask of the key
  std::u32string chars;             // the keys' characters, one key after another
};

// A bit for each character of a key, by its value mod 32 (so one for each
// letter a-z), and one for each pair of neighbouring characters, hashed to
// 64. An edit changes at most two of the first and four of the second.
uint32_t LetterMask(std::u32string_view chars);
uint64_t PairMask(std::u32string_view chars);

class HeadwordIndex {
 public:
  // Reads the word and Chinese tables of each folder, one list for all.
  // False with `error` when a table cannot be read or its group table is
  // unusable.
  bool Load(const std::vector<std::string>& folders, std::string* error);
  // Builds the index from headwords given in UTF-8 (for tests and for
  // hosts that have their own list).
  void Assign(std::vector<std::string> headwords);

  // By key, then by text.
  const std::vector<Headword>& sorted() const { return sorted_; }
  // The headwords whose key has `length` characters, in key order: those
  // written in ASCII, or (`wide`) the others, Chinese mostly, which a
  // Latin word is never a few edits from.
  const LengthGroup& OfLength(size_t length, bool wide) const;
  // The first characters of the ASCII keys, each once, ascending.
  const std::u32string& initials() const { return initials_; }
  // The range of sorted() whose keys begin with the folded key `prefix`.
  std::pair<size_t, size_t> KeyRange(std::string_view prefix) const;

  // Headwords whose key begins with FoldKey(prefix), in key order, at most
  // `limit`.
  std::vector<std::string> WithPrefix(std::string_view prefix, size_t limit) const;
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
  std::vector<Headword> sorted_;
  std::vector<LengthGroup> byLength_[2];  // [wide]
  std::u32string initials_;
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

 private:
  std::vector<std::string> folders_;
  std::once_flag once_;
  bool loaded_ = false;
  std::string error_;
  HeadwordIndex index_;
};

}  // namespace vokadic::frontend

#endif  // VOKADIC_TOOLS_FRONTEND_HEADWORD_INDEX_H_

#include "frontend/headword_index.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "audit/gb2312_decoder.h"
#include "audit/problems.h"
#include "audit/table_keys.h"
#include "frontend/text_fold.h"
#include "store/format.h"

namespace vokadic::frontend {
namespace {

constexpr uint32_t kLetterBits = 32;
constexpr uint32_t kPairBits = 64;
constexpr char32_t kFirstWide = 0x80;
// Spreads the first character of a pair over the bits (a prime).
constexpr uint32_t kPairMultiplier = 31;
constexpr char32_t kAnyRun = U'*';
constexpr char32_t kAnyOne = U'?';
constexpr char32_t kSetStart = U'[';
constexpr char32_t kSetEnd = U']';
constexpr char32_t kSetNot = U'!';
constexpr char32_t kSetRange = U'-';
// Sorts after every character, to close a prefix range.
constexpr char kAfterEveryKey[] = "\xF4\x8F\xBF\xBF";

struct TableFile {
  const char* name;
  writer::TableShape shape;
};
constexpr TableFile kTables[] = {{kWordTableFile, writer::kScrambledEnglishShape},
                                 {kChineseTableFile, writer::kChineseShape}};

bool ReadWholeFile(const std::filesystem::path& path, std::string* bytes, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    *error = "cannot open " + path.string();
    return false;
  }
  bytes->assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    *error = "cannot read " + path.string();
    return false;
  }
  return true;
}

// Where `pattern` stops being literal: the keys it can match all begin
// with the characters before its first wildcard.
std::u32string_view LiteralStart(std::u32string_view pattern) {
  // With no wildcard the search gives npos and the whole pattern is kept; "ab*c" gives "ab". An
  // unclosed [ also ends the literal part, which merely widens the range of keys that
  // WildcardMatch then tests.
  const size_t wildcard = pattern.find_first_of(U"*?[");
  return pattern.substr(0, wildcard);
}

// Matches one [...] set at the start of `pattern` against `c`. Returns the
// set's length in characters, or 0 when `pattern` holds no closed set.
size_t MatchSet(std::u32string_view pattern, char32_t c, bool* matched) {
  // Starts past the opening bracket. For "[a-c]" against b, the range at 1 sets `in`, i becomes 4,
  // the closing bracket is seen and 5 is returned. A hyphen just before the closing bracket is an
  // ordinary member.
  size_t i = 1;
  const bool negated = i < pattern.size() && pattern[i] == kSetNot;
  if (negated) ++i;
  bool in = false;
  // A ] right after the opening is a member, as in shell patterns.
  for (bool first = true; i < pattern.size(); first = false) {
    if (pattern[i] == kSetEnd && !first) {
      *matched = in != negated;
      return i + 1;
    }
    if (i + 2 < pattern.size() && pattern[i + 1] == kSetRange && pattern[i + 2] != kSetEnd) {
      in = in || (pattern[i] <= c && c <= pattern[i + 2]);
      i += 3;
    } else {
      in = in || pattern[i] == c;
      ++i;
    }
  }
  return 0;
}

}  // namespace

uint32_t LetterMask(std::u32string_view chars) {
  uint32_t mask = 0;
  for (const char32_t c : chars) mask |= uint32_t{1} << (c % kLetterBits);
  return mask;
}

uint64_t PairMask(std::u32string_view chars) {
  uint64_t mask = 0;
  for (size_t i = 1; i < chars.size(); ++i) {
    const uint32_t pair = chars[i - 1] * kPairMultiplier + chars[i];
    mask |= uint64_t{1} << (pair % kPairBits);
  }
  return mask;
}

bool WildcardMatch(std::u32string_view pattern, std::u32string_view key) {
  // Iterative matching with one back-up point for the last *, linear in
  // practice and never recursive, whatever the pattern.
  size_t p = 0, k = 0, starP = std::u32string_view::npos, starK = 0;
  // Backing up to the last * is enough, since an earlier one has already matched as little as it
  // could. For "a*c" and "abcbc", the * first takes b and c matches, but key characters remain;
  // the * then grows to "bcb" and the final c ends both.
  while (k < key.size()) {
    bool advanced = false;
    if (p < pattern.size()) {
      if (pattern[p] == kAnyRun) {
        starP = p++;
        starK = k;
        continue;
      }
      if (pattern[p] == kSetStart) {
        bool matched = false;
        const size_t length = MatchSet(pattern.substr(p), key[k], &matched);
        if (length == 0) {
          advanced = key[k] == kSetStart;  // an unclosed [ stands for itself
          if (advanced) ++p;
        } else if (matched) {
          p += length;
          advanced = true;
        }
      } else if (pattern[p] == kAnyOne || pattern[p] == key[k]) {
        ++p;
        advanced = true;
      }
    }
    if (advanced) {
      ++k;
    } else if (starP != std::u32string_view::npos) {
      p = starP + 1;
      k = ++starK;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == kAnyRun) ++p;
  return p == pattern.size();
}

bool HeadwordIndex::Load(const std::vector<std::string>& folders, std::string* error) {
  audit::Gb2312Decoder decoder;
  std::vector<std::string> headwords;
  for (const std::string& folder : folders) {
    for (const TableFile& table : kTables) {
      std::string bytes;
      if (!ReadWholeFile(std::filesystem::path(folder) / table.name, &bytes, error)) return false;
      audit::TableKeys keys;
      audit::Problems problems;
      if (!audit::ReadTableKeys(bytes, table.shape, table.name, &keys, &problems)) {
        *error = problems.all().empty() ? std::string(table.name) + " cannot be read"
                                        : audit::FormatProblem(problems.all().front());
        return false;
      }
      for (const std::string& key : keys.keys) headwords.push_back(decoder.DecodeLeniently(key));
    }
  }
  Assign(std::move(headwords));
  return true;
}

void HeadwordIndex::Assign(std::vector<std::string> headwords) {
  std::vector<Headword> words;
  words.reserve(headwords.size());
  for (std::string& text : headwords) {
    Headword word;
    word.key = FoldKey(text);
    word.text = std::move(text);
    word.length = static_cast<uint16_t>(CodePoints(word.key).size());
    words.push_back(std::move(word));
  }
  // Sorted as positions, so that the strings move once.
  std::vector<uint32_t> order(words.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  std::sort(order.begin(), order.end(), [&words](uint32_t a, uint32_t b) {
    const int byKey = words[a].key.compare(words[b].key);
    return byKey != 0 ? byKey < 0 : words[a].text < words[b].text;
  });
  sorted_.clear();
  sorted_.reserve(words.size());
  for (const uint32_t i : order) sorted_.push_back(std::move(words[i]));
  // A headword that several dictionaries hold is listed once.
  sorted_.erase(std::unique(sorted_.begin(), sorted_.end(),
                            [](const Headword& a, const Headword& b) { return a.text == b.text; }),
                sorted_.end());
  for (std::vector<LengthGroup>& groups : byLength_) groups.clear();
  initials_.clear();
  for (size_t i = 0; i < sorted_.size(); ++i) {
    const std::u32string chars = CodePoints(sorted_[i].key);
    std::vector<LengthGroup>& groups = byLength_[IsWide(chars) ? 1 : 0];
    if (groups.size() <= chars.size()) groups.resize(chars.size() + 1);
    LengthGroup& group = groups[chars.size()];
    // In key order a first character's keys stand together.
    if (!chars.empty() && !IsWide(chars) && (initials_.empty() || initials_.back() != chars[0])) {
      initials_ += chars[0];
    }
    group.positions.push_back(static_cast<uint32_t>(i));
    group.letters.push_back(LetterMask(chars));
    group.pairs.push_back(PairMask(chars));
    group.chars += chars;
  }
}

const LengthGroup& HeadwordIndex::OfLength(size_t length, bool wide) const {
  static const LengthGroup kNone;
  const std::vector<LengthGroup>& groups = byLength_[wide ? 1 : 0];
  return length < groups.size() ? groups[length] : kNone;
}

bool IsWide(std::u32string_view key) {
  return std::any_of(key.begin(), key.end(), [](char32_t c) { return c >= kFirstWide; });
}

std::pair<size_t, size_t> HeadwordIndex::KeyRange(std::string_view prefix) const {
  const auto byKey = [](const Headword& word, std::string_view key) { return word.key < key; };
  const auto first = std::lower_bound(sorted_.begin(), sorted_.end(), prefix, byKey);
  const std::string end = std::string(prefix) + kAfterEveryKey;
  const auto last = std::lower_bound(first, sorted_.end(), std::string_view(end), byKey);
  return {static_cast<size_t>(first - sorted_.begin()), static_cast<size_t>(last - sorted_.begin())};
}

std::vector<std::string> HeadwordIndex::WithPrefix(std::string_view prefix, size_t limit) const {
  std::vector<std::string> out;
  const auto [first, last] = KeyRange(FoldKey(prefix));
  for (size_t i = first; i < last && out.size() < limit; ++i) out.push_back(sorted_[i].text);
  return out;
}

std::vector<std::string> HeadwordIndex::Matching(std::string_view pattern, size_t limit) const {
  // Folded as keys are, but keeping the wildcards, which FoldKey would
  // take for punctuation around the word.
  std::u32string folded = CodePoints(FoldLatin(pattern));
  for (char32_t& c : folded) c = LowerCase(c);
  const auto [first, last] = KeyRange(ToUtf8(LiteralStart(folded)));
  std::vector<std::string> out;
  for (size_t i = first; i < last && out.size() < limit; ++i) {
    if (WildcardMatch(folded, CodePoints(sorted_[i].key))) out.push_back(sorted_[i].text);
  }
  return out;
}

std::string HeadwordIndex::AcrossInitial(std::string_view word, bool after) const {
  constexpr unsigned char kFirstNonAscii = 0x80;
  if (word.empty() || static_cast<unsigned char>(word[0]) >= kFirstNonAscii) return {};
  const auto initial = static_cast<unsigned char>(word[0]);
  const std::string* best = nullptr;
  for (const Headword& headword : sorted_) {
    if (headword.text.empty()) continue;
    const auto first = static_cast<unsigned char>(headword.text[0]);
    if (first >= kFirstNonAscii || (after ? first <= initial : first >= initial)) continue;
    if (best == nullptr) {
      best = &headword.text;
      continue;
    }
    const auto bestFirst = static_cast<unsigned char>((*best)[0]);
    const bool nearer = after ? first < bestFirst : first > bestFirst;
    const bool sameButFurther = first == bestFirst && (after ? headword.text < *best
                                                             : headword.text > *best);
    if (nearer || sameButFurther) best = &headword.text;
  }
  return best == nullptr ? std::string() : *best;
}

const HeadwordIndex* LazyHeadwordIndex::Get(std::string* error) {
  std::call_once(once_, [this] { loaded_ = index_.Load(folders_, &error_); });
  if (!loaded_) {
    *error = error_;
    return nullptr;
  }
  return &index_;
}

}  // namespace vokadic::frontend

#include "text/headwords/headword_index.h"

#include <algorithm>
#include <cstring>
#include <queue>
#include <utility>

#include "text/headwords/headword_tables.h"
#include "text/script/text_fold.h"

namespace vokadic::text {
namespace {

constexpr char32_t kFirstWide = 0x80;
constexpr char32_t kAnyRun = U'*';
constexpr char32_t kAnyOne = U'?';
constexpr char32_t kSetStart = U'[';
constexpr char32_t kSetEnd = U']';
constexpr char32_t kSetNot = U'!';
constexpr char32_t kSetRange = U'-';
// Bytes of a key that its sort prefix holds.
constexpr size_t kPrefixBytes = sizeof(uint64_t);
constexpr unsigned kBitsPerByte = 8;

// Where `pattern` stops being literal: the keys it can match all begin
// with the characters before its first wildcard.
std::u32string_view LiteralStart(std::u32string_view pattern) {
  const size_t wildcard = pattern.find_first_of(U"*?[");
  return pattern.substr(0, wildcard);
}

// Matches one [...] set at the start of `pattern` against `c`. Returns the
// set's length in characters, or 0 when `pattern` holds no closed set.
size_t MatchSet(std::u32string_view pattern, char32_t c, bool* matched) {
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

// A headword waiting for its group: its key's bytes in `keys`, and the
// key's first bytes as a number, so that most comparisons are one.
struct Pending {
  uint64_t prefix;
  uint32_t keyAt, keyBytes;
  uint32_t text;
  uint32_t charsAt;  // a wide key's characters in `wideChars`
};

// Sorts `list` by `before`, which orders by prefix first: a radix sort on
// the prefixes (a stable pass for each kRadixBits, the least significant
// first; a pass in which every entry has the same digit is skipped), then
// every run of equal prefixes by `before` itself. Short lists are sorted
// directly.
template <typename Less>
void SortPending(std::vector<Pending>* list, const Less& before) {
  constexpr size_t kRadixFrom = 1024;
  constexpr unsigned kRadixBits = 11;
  constexpr size_t kDigits = size_t{1} << kRadixBits;
  constexpr unsigned kPrefixBits = kPrefixBytes * kBitsPerByte;
  if (std::is_sorted(list->begin(), list->end(), before)) return;
  if (list->size() < kRadixFrom) {
    std::sort(list->begin(), list->end(), before);
    return;
  }
  std::vector<Pending> scratch(list->size());
  std::vector<uint32_t> starts(kDigits + 1);
  for (unsigned shift = 0; shift < kPrefixBits; shift += kRadixBits) {
    const auto digit = [shift](const Pending& p) { return (p.prefix >> shift) & (kDigits - 1); };
    std::fill(starts.begin(), starts.end(), 0);
    for (const Pending& p : *list) ++starts[digit(p) + 1];
    if (starts[digit(list->front()) + 1] == list->size()) continue;
    for (size_t d = 1; d <= kDigits; ++d) starts[d] += starts[d - 1];
    for (const Pending& p : *list) scratch[starts[digit(p)]++] = p;
    list->swap(scratch);
  }
  for (auto run = list->begin(); run != list->end();) {
    const auto end = std::find_if(run, list->end(),
                                  [&run](const Pending& p) { return p.prefix != run->prefix; });
    if (end - run > 1) std::sort(run, end, before);
    run = end;
  }
}

uint64_t SortPrefix(std::string_view key) {
  uint64_t prefix = 0;
  for (size_t i = 0; i < kPrefixBytes; ++i) {
    const uint64_t byte = i < key.size() ? static_cast<unsigned char>(key[i]) : 0;
    prefix = (prefix << kBitsPerByte) | byte;
  }
  return prefix;
}

// Names of the parts' cache files.
constexpr char kWordsPart[] = "words";
constexpr char kHanPart[] = "han";

}  // namespace

std::u32string KeyView::Chars() const {
  std::u32string out(length, U'\0');
  for (size_t i = 0; i < length; ++i) out[i] = (*this)[i];
  return out;
}

int CompareKeys(const KeyView& a, const KeyView& b) {
  const size_t common = std::min(a.length, b.length);
  for (size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return a.length == b.length ? 0 : (a.length < b.length ? -1 : 1);
}

bool WildcardMatch(std::u32string_view pattern, std::u32string_view key) {
  // Iterative matching with one back-up point for the last *, linear in
  // practice and never recursive, whatever the pattern.
  size_t p = 0, k = 0, starP = std::u32string_view::npos, starK = 0;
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

struct HeadwordIndex::Han {
  std::vector<std::string> folders;
  HeadwordCache cache;
  std::string identity;  // of the tables the other part was read from
  uint32_t firstWord = 0;
  bool read = false;     // gb2312 holds the Han headwords
  TextList gb2312;
  std::once_flag once;
  Part part;
};

HeadwordIndex::HeadwordIndex() = default;
HeadwordIndex::~HeadwordIndex() = default;
HeadwordIndex::HeadwordIndex(HeadwordIndex&&) noexcept = default;
HeadwordIndex& HeadwordIndex::operator=(HeadwordIndex&&) noexcept = default;

bool HeadwordIndex::Load(const std::vector<std::string>& folders, std::string* error) {
  return Load(folders, HeadwordCache(), error);
}

bool HeadwordIndex::Load(const std::vector<std::string>& folders, const HeadwordCache& cache,
                         std::string* error) {
  auto han = std::make_unique<Han>();
  han->folders = folders;
  han->cache = cache;
  if (cache.enabled()) {
    const std::string identity = HeadwordCache::TablesIdentity(folders);
    if (!identity.empty() && now_.Take(cache.Find(folders, kWordsPart), identity)) {
      han->identity = identity;
      han->firstWord = static_cast<uint32_t>(now_.view.wordCount);
      han_ = std::move(han);
      return true;
    }
  }
  TextList texts;
  for (const std::string& folder : folders) {
    if (!ReadHeadwordTables(folder, &texts, &han->gb2312, &han->identity, error)) return false;
  }
  han->read = true;
  now_.Build(texts, 0, han->identity);
  han->firstWord = static_cast<uint32_t>(now_.view.wordCount);
  cache.Store(folders, kWordsPart, now_.image(), now_.imageBytes());
  han_ = std::move(han);
  return true;
}

void HeadwordIndex::Assign(std::vector<std::string> headwords) {
  TextList texts;
  for (const std::string& text : headwords) texts.Add(text);
  now_.Build(texts, 0, {});
  han_.reset();
}

const HeadwordIndex::Part* HeadwordIndex::HanPart() const {
  if (han_ == nullptr) return nullptr;
  Han& han = *han_;
  std::call_once(han.once, [&han] {
    if (han.cache.enabled() && han.part.Take(han.cache.Find(han.folders, kHanPart), han.identity) &&
        han.part.view.firstWord == han.firstWord) {
      return;
    }
    if (!han.read) {
      // The other part came from the cache: the tables are read again for
      // these, as they are now. (Unreadable now, there are none.)
      TextList ignored;
      std::string identity, error;
      for (const std::string& folder : han.folders) {
        if (!ReadHeadwordTables(folder, &ignored, &han.gb2312, &identity, &error)) {
          han.gb2312 = TextList();
          break;
        }
      }
      han.read = han.identity == identity;
    }
    han.part.Build(DecodeGb2312(han.gb2312), han.firstWord, han.identity);
    han.gb2312 = TextList();
    // Only headwords of the same tables as the other part's are kept.
    if (han.read) han.cache.Store(han.folders, kHanPart, han.part.image(), han.part.imageBytes());
  });
  return &han.part;
}

const void* HeadwordIndex::Part::image() const {
  return mapped.data() != nullptr ? mapped.data() : static_cast<const void*>(built.data());
}

size_t HeadwordIndex::Part::imageBytes() const {
  return mapped.data() != nullptr ? mapped.size() : built.size() * sizeof(uint64_t);
}

bool HeadwordIndex::Part::Take(MappedFile file, std::string_view identity) {
  if (file.data() == nullptr) return false;
  PartView taken;
  std::string why;
  if (!ViewImage(file.data(), file.size(), identity, &taken, &why)) return false;
  mapped = std::move(file);
  built.clear();
  view = std::move(taken);
  return true;
}

void HeadwordIndex::Part::Build(const TextList& texts, uint32_t firstWord,
                                std::string_view identity) {
  std::string keys;
  keys.reserve(texts.bytes.size());
  std::u32string wideChars;
  std::vector<std::vector<Pending>> pending[2];  // [wide][length]
  bool initial[kFirstWide] = {};
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string key = FoldKey(texts[i]);
    const bool wide = !std::all_of(key.begin(), key.end(), [](char c) {
      return static_cast<unsigned char>(c) < kFirstWide;
    });
    const auto charsAt = static_cast<uint32_t>(wideChars.size());
    if (wide) AppendCodePoints(key, &wideChars);
    if (!wide && !key.empty()) initial[static_cast<unsigned char>(key[0])] = true;
    const size_t length = wide ? wideChars.size() - charsAt : key.size();
    std::vector<std::vector<Pending>>& groups = pending[wide ? 1 : 0];
    if (groups.size() <= length) groups.resize(length + 1);
    groups[length].push_back(Pending{SortPrefix(key), static_cast<uint32_t>(keys.size()),
                                     static_cast<uint32_t>(key.size()), static_cast<uint32_t>(i),
                                     charsAt});
    keys += key;
  }
  const auto keyOf = [&keys](const Pending& p) {
    return std::string_view(keys).substr(p.keyAt, p.keyBytes);
  };
  const auto before = [&](const Pending& a, const Pending& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const int byKey = keyOf(a).compare(keyOf(b));
    return byKey != 0 ? byKey < 0 : texts[a.text] < texts[b.text];
  };
  // Room for every group as if no key were repeated.
  size_t estimate = texts.bytes.size() + texts.size() * sizeof(ImageSpan) + identity.size() + kFirstWide;
  for (size_t w = 0; w < 2; ++w) {
    for (size_t length = 0; length < pending[w].size(); ++length) {
      const size_t charBytes = w == 0 ? sizeof(char) : sizeof(char32_t);
      const size_t keys = pending[w][length].size();
      estimate += keys * length * charBytes + (keys + 1) * sizeof(uint32_t) +
                  kLetterClasses * PackedRowBytes(keys) + (kFirstBytes + 1) * sizeof(uint32_t) +
                  sizeof(ImageGroup) + 5 * kImageAlignment;
    }
  }
  ImageWriter writer(estimate);
  std::string allTexts;
  allTexts.reserve(texts.bytes.size());
  std::vector<ImageSpan> words;
  words.reserve(texts.size());
  const auto place = [&](std::vector<Pending>& list, size_t length, auto wideChar) {
    using Char = decltype(wideChar);
    writer.OpenGroup<Char>(length);
    SortPending(&list, before);
    const Pending* last = nullptr;
    for (const Pending& p : list) {
      const bool newKey = last == nullptr || keyOf(*last) != keyOf(p);
      // A headword that several dictionaries hold is listed once.
      if (!newKey && texts[last->text] == texts[p.text]) continue;
      if (newKey) {
        const auto first = firstWord + static_cast<uint32_t>(words.size());
        if constexpr (std::is_same_v<Char, char>) {
          writer.AddKey(keys.data() + p.keyAt, first);
        } else {
          writer.AddKey(wideChars.data() + p.charsAt, first);
        }
      }
      const std::string_view text = texts[p.text];
      words.push_back(ImageSpan{static_cast<uint32_t>(allTexts.size()), static_cast<uint32_t>(text.size())});
      allTexts += text;
      last = &p;
    }
    writer.CloseGroup(firstWord + static_cast<uint32_t>(words.size()));
  };
  for (size_t length = 0; length < pending[0].size(); ++length) place(pending[0][length], length, char{});
  for (size_t length = 0; length < pending[1].size(); ++length) {
    place(pending[1][length], length, char32_t{});
  }
  std::string initials;
  for (size_t c = 0; c < kFirstWide; ++c) {
    if (initial[c]) initials += static_cast<char>(c);
  }
  mapped = MappedFile();
  built = writer.Finish(identity, firstWord, words, allTexts, initials);
  std::string why;
  // What was laid out here reads back.
  ViewImage(built.data(), built.size() * sizeof(uint64_t), identity, &view, &why);
}

const NarrowGroup& HeadwordIndex::Narrow(size_t length) const {
  static const NarrowGroup kNone;
  return length < now_.view.narrow.size() ? now_.view.narrow[length] : kNone;
}

const WideGroup& HeadwordIndex::Wide(size_t length) const {
  static const WideGroup kNone;
  return length < now_.view.wide.size() ? now_.view.wide[length] : kNone;
}

const WideGroup& HeadwordIndex::HanWide(size_t length) const {
  static const WideGroup kNone;
  const Part* han = HanPart();
  return han != nullptr && length < han->view.wide.size() ? han->view.wide[length] : kNone;
}

std::string_view HeadwordIndex::Text(uint32_t word) const {
  // A Han headword's number comes from the Han part, read by then.
  if (word < now_.view.firstWord + now_.view.wordCount || han_ == nullptr) return now_.view.Text(word);
  return han_->part.view.Text(word);
}

bool IsWide(std::u32string_view key) {
  return std::any_of(key.begin(), key.end(), [](char32_t c) { return c >= kFirstWide; });
}

void HeadwordIndex::ForEachWithPrefix(
    std::u32string_view prefix,
    const std::function<bool(const KeyView&, uint32_t, uint32_t)>& visit) const {
  // Each group's keys with the prefix are a run in key order; the runs
  // are merged, the least key first.
  struct Run {
    KeyView key;
    size_t next, end;
    const NarrowGroup* narrow;
    const WideGroup* wide;
  };
  std::vector<Run> runs;
  const auto addRuns = [&](const auto& groups) {
    for (size_t length = prefix.size(); length < groups.size(); ++length) {
      const auto [from, to] = PrefixRange(groups[length], prefix);
      if (from == to) continue;
      Run run{ViewOf(groups[length], from), from, to, nullptr, nullptr};
      if constexpr (std::is_same_v<std::decay_t<decltype(groups[length])>, NarrowGroup>) {
        run.narrow = &groups[length];
      } else {
        run.wide = &groups[length];
      }
      runs.push_back(run);
    }
  };
  if (!IsWide(prefix)) addRuns(now_.view.narrow);
  addRuns(now_.view.wide);
  if (prefix.empty() || prefix[0] >= kFirstWide) {
    if (const Part* han = HanPart()) addRuns(han->view.wide);
  }
  const auto later = [](const Run& a, const Run& b) { return CompareKeys(a.key, b.key) > 0; };
  std::priority_queue<Run, std::vector<Run>, decltype(later)> queue(later, std::move(runs));
  while (!queue.empty()) {
    Run run = queue.top();
    queue.pop();
    const uint32_t* firstWord = run.narrow != nullptr ? run.narrow->firstWord : run.wide->firstWord;
    if (!visit(run.key, firstWord[run.next], firstWord[run.next + 1])) return;
    if (++run.next == run.end) continue;
    run.key = run.narrow != nullptr ? ViewOf(*run.narrow, run.next) : ViewOf(*run.wide, run.next);
    queue.push(run);
  }
}

size_t HeadwordIndex::LongestSharedBeginning(std::u32string_view key) const {
  size_t longest = 0;
  // In each group's key order, the keys that share most with `key` stand
  // either side of where it would go: one search a group.
  const auto lookAt = [&](const auto& groups) {
    for (const auto& group : groups) {
      if (group.count == 0) continue;
      const size_t common = std::min(group.length, key.size());
      const auto shared = [&](size_t k) {
        const KeyView view = ViewOf(group, k);
        size_t n = 0;
        while (n < common && view[n] == key[n]) ++n;
        return n;
      };
      // The first key not before `key`.
      size_t low = 0, high = group.count;
      while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const size_t n = shared(middle);
        const bool before = n < common ? ViewOf(group, middle)[n] < key[n] : group.length < key.size();
        if (before) low = middle + 1; else high = middle;
      }
      if (low > 0) longest = std::max(longest, shared(low - 1));
      if (low < group.count) longest = std::max(longest, shared(low));
    }
  };
  lookAt(now_.view.narrow);
  lookAt(now_.view.wide);
  if (!key.empty() && key[0] >= kFirstWide) {
    if (const Part* han = HanPart()) lookAt(han->view.wide);
  }
  return longest;
}

std::vector<std::string> HeadwordIndex::WithPrefix(std::string_view prefix, size_t limit,
                                                   const Keep& keep) const {
  return WithKeyPrefix(CodePoints(FoldKey(prefix)), limit, keep);
}

std::vector<std::string> HeadwordIndex::WithKeyPrefix(std::u32string_view key, size_t limit,
                                                      const Keep& keep) const {
  std::vector<std::string> out;
  if (limit == 0) return out;
  ForEachWithPrefix(key, [&](const KeyView&, uint32_t from, uint32_t to) {
    for (uint32_t word = from; word < to && out.size() < limit; ++word) {
      const std::string_view text = Text(word);
      if (!keep || keep(text)) out.emplace_back(text);
    }
    return out.size() < limit;
  });
  return out;
}

std::vector<std::string> HeadwordIndex::Matching(std::string_view pattern, size_t limit) const {
  // Folded as keys are, but keeping the wildcards, which FoldKey would
  // take for punctuation around the word.
  std::u32string folded = CodePoints(FoldLatin(pattern));
  for (char32_t& c : folded) c = LowerCase(c);
  std::vector<std::string> out;
  if (limit == 0) return out;
  ForEachWithPrefix(LiteralStart(folded), [&](const KeyView& key, uint32_t from, uint32_t to) {
    if (!WildcardMatch(folded, key.Chars())) return true;
    for (uint32_t word = from; word < to && out.size() < limit; ++word) {
      out.emplace_back(Text(word));
    }
    return out.size() < limit;
  });
  return out;
}

std::string HeadwordIndex::AcrossInitial(std::string_view word, bool after) const {
  constexpr unsigned char kFirstNonAscii = 0x80;
  if (word.empty() || static_cast<unsigned char>(word[0]) >= kFirstNonAscii) return {};
  const auto initial = static_cast<unsigned char>(word[0]);
  // The Han headwords begin with no ASCII byte.
  std::string_view best;
  for (uint32_t w = 0; w < now_.view.wordCount; ++w) {
    const std::string_view text = Text(w);
    if (text.empty()) continue;
    const auto first = static_cast<unsigned char>(text[0]);
    if (first >= kFirstNonAscii || (after ? first <= initial : first >= initial)) continue;
    if (best.empty()) {
      best = text;
      continue;
    }
    const auto bestFirst = static_cast<unsigned char>(best[0]);
    const bool nearer = after ? first < bestFirst : first > bestFirst;
    const bool sameButFurther = first == bestFirst && (after ? text < best : text > best);
    if (nearer || sameButFurther) best = text;
  }
  return std::string(best);
}

const HeadwordIndex* LazyHeadwordIndex::Get(std::string* error) {
  std::call_once(once_, [this] {
    loaded_ = index_.Load(folders_, cache_, &error_) && (!check_ || check_(&error_));
  });
  if (!loaded_) {
    *error = error_;
    return nullptr;
  }
  return &index_;
}

}  // namespace vokadic::text

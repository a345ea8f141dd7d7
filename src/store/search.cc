#include "store/search.h"

#include <cstring>

#include "platform/platform.h"
#include "store/data_file.h"

namespace vokadic {
namespace {

enum class Order { kLess, kEqual, kGreater };

Order Compare(const uint8_t* query, const uint8_t* entry, int32_t n) {
  // With n == 0 the result is kEqual, so an empty prefix matches every entry and its search walks
  // back to index 0.
  const int c = n > 0 ? std::memcmp(query, entry, static_cast<size_t>(n)) : 0;
  return c < 0 ? Order::kLess : (c > 0 ? Order::kGreater : Order::kEqual);
}

// A length group of a resident body, cut to the bytes the body really
// holds, so that no probe leaves it whatever the GroupTable says.
using ResidentGroup = ResidentEntries;

// How much of a group a search reads: all of it (a run of entries is
// walked), or only the entries a bisection probes.
enum class Reach { kWholeGroup, kProbedEntries };

bool ResidentGroupOf(const Dictionary& dictionary, ResidentBody which,
                     int32_t group, int32_t width, ResidentGroup* out,
                     Reach reach = Reach::kWholeGroup) {
  const bool word = which == ResidentBody::kWord;
  const uint8_t* body = word ? dictionary.wordTableBody : dictionary.chineseTableBody;
  const int32_t bodyLength = word ? dictionary.wordTableLength : dictionary.chineseTableLength;
  const GroupTable& groups = word ? dictionary.wordGroups : dictionary.chineseGroups;
  if (body == nullptr) return false;
  const int32_t start = groups[group - 1];
  int32_t end = groups[group];
  if (start < 0 || end <= start || start >= bodyLength) return false;
  if (end > bodyLength) end = bodyLength;
  if (reach == Reach::kWholeGroup && !ResidentGroupBytes(dictionary, which, group, start, end))
    return false;
  out->start = body + start;
  out->width = width;
  out->count = (end - start) / width;
  return out->count > 0;
}

// The shared bisection: bounds move to mid itself, and the search ends
// when the midpoint stops moving. `probe(mid, &order)` compares the query
// with entry mid; it returns false when the entry cannot be had.
template <typename Probe>
int32_t Bisect(int32_t count, Probe probe) {
  if (count <= 0) return -1;
  int32_t lo = 0;
  int32_t hi = count;
  int32_t mid = (lo + hi) / 2;
  for (;;) {
    Order order;
    if (!probe(mid, &order)) return -1;
    if (order == Order::kEqual) return mid;
    if (order == Order::kGreater) lo = mid; else hi = mid;
    const int32_t next = (lo + hi) / 2;
    // Because lo moves to mid and not past it, an unmoved midpoint is what ends a miss. With count
    // 5 and a query above every entry, mid goes 2, 3, 4, then (4 + 5) / 2 is 4 again and the
    // result is -1. As hi starts at count and division rounds down, mid stays below count.
    if (next == mid) return -1;
    mid = next;
  }
}

int32_t SearchResident(const ResidentGroup& group, const uint8_t* query,
                       int32_t n) {
  return Bisect(group.count, [&](int32_t mid, Order* order) {
    *order = Compare(query, group.start + int64_t{mid} * group.width, n);
    return true;
  });
}

// The bisection of a group not read whole: each probed entry is made
// present first (ResidentEntryBytes).
int32_t SearchProbedResident(const Dictionary& dictionary, ResidentBody which,
                             const ResidentGroup& group, const uint8_t* query, int32_t n) {
  const uint8_t* body = which == ResidentBody::kWord ? dictionary.wordTableBody
                                                     : dictionary.chineseTableBody;
  const int32_t first = static_cast<int32_t>(group.start - body);
  return Bisect(group.count, [&](int32_t mid, Order* order) {
    const int32_t at = first + mid * group.width;
    if (!ResidentEntryBytes(dictionary, which, at, group.width)) return false;
    *order = Compare(query, body + at, n);
    return true;
  });
}

// Prefix search: the bisection, then a step back to the first entry of
// the run that begins with the prefix.
int32_t SearchResidentPrefix(const ResidentGroup& group, const uint8_t* prefix,
                             int32_t n) {
  // Comparing only n bytes makes any entry of the matching run a hit, so this may land in the
  // middle of the run.
  int32_t mid = SearchResident(group, prefix, n);
  if (mid < 0) return -1;
  auto begins = [&](int32_t i) {
    return Compare(prefix, group.start + int64_t{i} * group.width, n) ==
           Order::kEqual;
  };
  while (mid > 0 && begins(mid)) --mid;
  // The walk stops either at index 0 or on the entry just before the run, and only the second
  // needs a step forward. If entries 3 to 6 match and the bisection hit 5, the walk ends at 2 and
  // the result is 3.
  if (!begins(mid)) ++mid;
  return mid;
}

const uint8_t* Bytes(const char* text) {
  return reinterpret_cast<const uint8_t*>(text);
}

int32_t Length(const char* text) {
  // Anything longer than the widest group is rejected anyway.
  return static_cast<int32_t>(strnlen(text, kMaxChineseLength + 2));
}

// An accepted length halves to a group number from 1 to 49, which keeps the lookups in
// chineseGroups within the table.
bool ChineseLengthAccepted(int32_t length) {
  return length >= kChineseCharBytes && length <= kMaxChineseLength &&
         length % kChineseCharBytes == 0;
}

}  // namespace

int32_t FindWord(const Dictionary& dictionary, const char* word) {
  const int32_t length = Length(word);
  if (length < 1 || length > kMaxEntryLength) return -1;
  ResidentGroup group;
  if (!ResidentGroupOf(dictionary, ResidentBody::kWord, length, length, &group,
                       Reach::kProbedEntries))
    return -1;
  return SearchProbedResident(dictionary, ResidentBody::kWord, group, Bytes(word), length);
}

int32_t FindWordPrefix(const Dictionary& dictionary, const char* prefix,
                       int32_t length) {
  const int32_t n = Length(prefix);
  if (length < 1 || length > kMaxEntryLength || n > length) return -1;
  ResidentGroup group;
  if (!ResidentGroupOf(dictionary, ResidentBody::kWord, length, length, &group))
    return -1;
  return SearchResidentPrefix(group, Bytes(prefix), n);
}

int32_t FindChineseWord(const Dictionary& dictionary, const char* word) {
  const int32_t length = Length(word);
  if (!ChineseLengthAccepted(length)) return -1;
  ResidentGroup group;
  if (!ResidentGroupOf(dictionary, ResidentBody::kChinese,
                       length / kChineseCharBytes, length, &group, Reach::kProbedEntries))
    return -1;
  return SearchProbedResident(dictionary, ResidentBody::kChinese, group, Bytes(word), length);
}

int32_t FindChinesePrefix(const Dictionary& dictionary, const char* prefix,
                          int32_t length) {
  const int32_t n = Length(prefix);
  if (!ChineseLengthAccepted(length) || n > length) return -1;
  ResidentGroup group;
  if (!ResidentGroupOf(dictionary, ResidentBody::kChinese,
                       length / kChineseCharBytes, length, &group))
    return -1;
  return SearchResidentPrefix(group, Bytes(prefix), n);
}

bool WordGroupEntries(const Dictionary& dictionary, int32_t length,
                      ResidentEntries* out) {
  if (length < 1 || length > kMaxEntryLength) return false;
  return ResidentGroupOf(dictionary, ResidentBody::kWord, length, length, out);
}

bool ChineseGroupEntries(const Dictionary& dictionary, int32_t length,
                         ResidentEntries* out) {
  if (!ChineseLengthAccepted(length)) return false;
  return ResidentGroupOf(dictionary, ResidentBody::kChinese, length / kChineseCharBytes, length, out);
}

int32_t FindPhrase(const Dictionary& dictionary, const char* phrase) {
  const int32_t length = Length(phrase);
  if (length < 1 || length > kMaxEntryLength) return -1;
  const int32_t start = dictionary.phraseGroups[length - 1];
  const int32_t end = dictionary.phraseGroups[length];
  if (start < 0 || end <= start) return -1;
  const int32_t count = (end - start) / length;
  if (count <= 0) return -1;

  char path[kDataPathCapacity];
  if (!BuildDataPath(dictionary, kPhraseTableFile, path)) return -1;
  const platform::FileHandle file =
      platform::OpenFile(dictionary.heldFiles, path);
  if (file == platform::kInvalidFile) return -1;
  uint8_t entry[kMaxEntryLength];
  const int32_t found = Bisect(count, [&](int32_t mid, Order* order) {
    const int64_t at = int64_t{kGroupTableBytes} + start + int64_t{mid} * length;
    if (at > INT32_MAX) return false;
    const auto offset = static_cast<int32_t>(at);
    // An entry that does not arrive whole has no content to compare.
    if (platform::SeekFile(file, offset) != offset ||
        platform::ReadFile(file, entry, length) != length)
      return false;
    *order = Compare(Bytes(phrase), entry, length);
    return true;
  });
  platform::CloseFile(file);
  return found;
}

}  // namespace vokadic

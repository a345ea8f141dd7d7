#include "store/ordinals.h"

#include "store/dictionary.h"

namespace vokadic {
namespace {

// Entries in groups 1..last-1 (group m has width m * unit), plus index.
// Each term is divided on its own, truncating, in signed 32-bit.
int32_t Ordinal(const GroupTable& groups, int32_t last, int32_t unit,
                int32_t index) {
  int32_t ordinal = index;
  for (int32_t m = 1; m < last && m < kGroupCount; ++m) {
    const int64_t span = int64_t{groups[m]} - groups[m - 1];
    ordinal = static_cast<int32_t>(int64_t{ordinal} + span / (m * unit));
  }
  return ordinal;
}

}  // namespace

int32_t WordOrdinal(const Dictionary& dictionary, int32_t length,
                    int32_t index) {
  return Ordinal(dictionary.wordGroups, length, 1, index);
}

int32_t PhraseOrdinal(const Dictionary& dictionary, int32_t length,
                      int32_t index) {
  return Ordinal(dictionary.phraseGroups, length, 1, index);
}

int32_t ChineseOrdinal(const Dictionary& dictionary, int32_t length,
                       int32_t index) {
  return Ordinal(dictionary.chineseGroups, length / kChineseCharBytes,
                 kChineseCharBytes, index);
}

PhraseLocation LocatePhraseOffset(const Dictionary& dictionary,
                                  int32_t phraseOffset) {
  const GroupTable& groups = dictionary.phraseGroups;
  for (int32_t m = 1; m <= kMaxEntryLength; ++m) {
    if (groups[m - 1] <= phraseOffset && phraseOffset < groups[m]) {
      const auto index =
          static_cast<int32_t>((int64_t{phraseOffset} - groups[m - 1]) / m);
      return {true, m, PhraseOrdinal(dictionary, m, index)};
    }
  }
  return {false, 0, 0};
}

}  // namespace vokadic

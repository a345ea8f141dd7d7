// One sorted table file: its entries grouped by length and sorted by
// unsigned bytes, under the 400-byte GroupTable.
#ifndef VOKADIC_WRITER_TABLE_LAYOUT_H_
#define VOKADIC_WRITER_TABLE_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vokadic::writer {

struct TableShape {
  int32_t charBytes;   // bytes per character: 1 English, 2 Chinese
  int32_t groupsUsed;  // groups the readers use: 99 English, 49 Chinese
  bool scrambled;      // body scrambled as one buffer from body byte 0
};

inline constexpr TableShape kPlainEnglishShape = {1, 99, false};
inline constexpr TableShape kScrambledEnglishShape = {1, 99, true};
inline constexpr TableShape kChineseShape = {2, 49, true};

// The order of a plain memory compare, which the searches bisect by; a
// key sorts after every key that is a prefix of it.
bool UnsignedLess(std::string_view a, std::string_view b);

// Entry indexes in body order, which is ordinal order: by length, then by
// unsigned bytes. Keys are taken to fit their table (CheckEnglishKey,
// CheckChineseKey).
std::vector<size_t> SortedOrder(const std::vector<std::string_view>& keys);

// Indexes i into `order` where entry order[i] equals entry order[i - 1].
std::vector<size_t> DuplicatePositions(const std::vector<std::string_view>& keys,
                                       const std::vector<size_t>& order);

// The table file for `keys` in `order`: GroupTable, then the body. Unused
// GroupTable slots (Chinese 50..99) repeat the body's end, so the table
// stays non-decreasing. `bodyOffsets` receives each ordinal's entry offset
// within the body.
std::string LayOutTable(const std::vector<std::string_view>& keys,
                        const std::vector<size_t>& order, const TableShape& shape,
                        std::vector<uint32_t>* bodyOffsets);

}  // namespace vokadic::writer

#endif  // VOKADIC_WRITER_TABLE_LAYOUT_H_

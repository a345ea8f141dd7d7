/*
 * Builds the bytes of one table file from keys that stay where they are. SortedOrder sorts
 * indexes, and the other steps read the keys through them. LayOutTable joins the keys in that
 * order, noting where each begins, and puts the table of group ends in front.
 */
#include "writer/table_layout.h"

#include <algorithm>
#include <cstring>

#include "store/format.h"
#include "writer/byte_sink.h"

namespace vokadic::writer {
bool UnsignedLess(std::string_view a, std::string_view b) {
  // memcmp compares bytes as unsigned, so 0xB0 sorts after 0x7A.
  const int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  return order != 0 ? order < 0 : a.size() < b.size();
}

std::vector<size_t> SortedOrder(const std::vector<std::string_view>& keys) {
  std::vector<size_t> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) {
    if (keys[a].size() != keys[b].size()) return keys[a].size() < keys[b].size();
    return UnsignedLess(keys[a], keys[b]);
  });
  return order;
}

std::vector<size_t> DuplicatePositions(const std::vector<std::string_view>& keys,
                                       const std::vector<size_t>& order) {
  std::vector<size_t> positions;
  for (size_t i = 1; i < order.size(); ++i) {
    // Looking at neighbours is enough only because sorting has brought equal keys together.
    if (keys[order[i]] == keys[order[i - 1]]) positions.push_back(i);
  }
  return positions;
}

std::string LayOutTable(const std::vector<std::string_view>& keys,
                        const std::vector<size_t>& order, const TableShape& shape,
                        std::vector<uint32_t>* bodyOffsets) {
  std::string body;
  int32_t groups[kGroupCount] = {};
  bodyOffsets->clear();
  bodyOffsets->reserve(order.size());
  // Group c ends where group c + 1 begins; G[c] is that end, G[0] the
  // start of the first group.
  size_t next = 0;
  for (int32_t group = 1; group <= shape.groupsUsed; ++group) {
    const size_t width = static_cast<size_t>(group * shape.charBytes);
    // With two bytes per character, group 3 takes the 6-byte keys. `next` never goes back, so a
    // key out of length order or of a width no group has would stop it, and the rest would be left
    // out.
    for (; next < order.size() && keys[order[next]].size() == width; ++next) {
      bodyOffsets->push_back(static_cast<uint32_t>(body.size()));
      body.append(keys[order[next]]);
    }
    groups[group] = static_cast<int32_t>(body.size());
  }
  for (int32_t group = shape.groupsUsed + 1; group < kGroupCount; ++group) {
    groups[group] = groups[shape.groupsUsed];
  }
  if (shape.scrambled) {
    // Done before the table is put in front, so the group ends stay unscrambled.
    Descramble(reinterpret_cast<uint8_t*>(body.data()),
               static_cast<int32_t>(body.size()));
  }

  std::string file;
  file.reserve(kGroupTableBytes + body.size());
  for (const int32_t offset : groups) AppendU32(&file, static_cast<uint32_t>(offset));
  file += body;
  return file;
}

}  // namespace vokadic::writer

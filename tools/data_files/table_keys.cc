#include "data_files/table_keys.h"

#include <cstdint>

#include "store/format.h"

namespace vokadic::data_files {

bool ReadTableKeys(std::string_view file, const writer::TableShape& shape, const char* name,
                   TableKeys* table, Problems* problems) {
  table->keys.clear();
  if (!ReadTableGroups(file, static_cast<int64_t>(file.size()), shape, name, &table->groups,
                       problems)) {
    return false;
  }
  table->body = std::string(file.substr(kGroupTableBytes));
  if (shape.scrambled) {
    Descramble(reinterpret_cast<uint8_t*>(table->body.data()),
               static_cast<int32_t>(table->body.size()));
  }
  const TableGroups& groups = table->groups;
  table->keys.reserve(static_cast<size_t>(groups.TotalEntries()));
  for (int32_t group = 1; group <= shape.groupsUsed; ++group) {
    const int32_t width = groups.Width(group);
    for (int32_t k = 0; k < groups.Count(group); ++k) {
      const int64_t at = int64_t{groups.Start(group)} + int64_t{k} * width;
      table->keys.push_back(
          table->body.substr(static_cast<size_t>(at), static_cast<size_t>(width)));
    }
  }
  return true;
}

}  // namespace vokadic::data_files

#include "data_files/table_groups.h"

#include <string>

namespace vokadic::data_files {
namespace {

int64_t GroupOffsetAt(int32_t slot) { return int64_t{slot} * 4; }

}  // namespace

int64_t TableGroups::TotalEntries() const { return FirstOrdinal(shape.groupsUsed + 1); }

int64_t TableGroups::FirstOrdinal(int32_t group) const {
  int64_t ordinal = 0;
  for (int32_t g = 1; g < group; ++g) ordinal += Count(g);
  return ordinal;
}

bool ReadTableGroups(std::string_view head, int64_t fileBytes,
                     const writer::TableShape& shape, const char* name,
                     TableGroups* groups, Problems* problems) {
  *groups = TableGroups{};
  groups->shape = shape;
  if (fileBytes < kGroupTableBytes || head.size() < static_cast<size_t>(kGroupTableBytes)) {
    problems->Error(name, kWholeFile,
                    "only " + std::to_string(fileBytes) + " bytes; a table file begins "
                    "with its " + std::to_string(kGroupTableBytes) + "-byte group table");
    return false;
  }
  for (int32_t slot = 0; slot < kGroupCount; ++slot) {
    groups->offsets[slot] = static_cast<int32_t>(
        DecodeU32(reinterpret_cast<const uint8_t*>(head.data()) + GroupOffsetAt(slot)));
  }
  groups->bodyBytes = fileBytes - kGroupTableBytes;

  const size_t before = problems->errors();
  if (groups->offsets[0] < 0) {
    problems->Error(name, 0, "the first group starts at the negative body offset " +
                                 std::to_string(groups->offsets[0]));
  }
  for (int32_t group = 1; group <= shape.groupsUsed; ++group) {
    const int32_t start = groups->Start(group), end = groups->End(group);
    const std::string which = "group " + std::to_string(group) + " (entries of " +
                              std::to_string(groups->Width(group)) + " bytes)";
    if (end < start) {
      problems->Error(name, GroupOffsetAt(group),
                      which + " ends at body offset " + std::to_string(end) +
                          ", before it starts at " + std::to_string(start));
    } else if (groups->Bytes(group) % groups->Width(group) != 0) {
      problems->Error(name, GroupOffsetAt(group),
                      which + " spans " + std::to_string(groups->Bytes(group)) +
                          " bytes, not a whole number of entries");
    }
  }
  const int32_t last = groups->offsets[shape.groupsUsed];
  if (last > groups->bodyBytes) {
    problems->Error(name, GroupOffsetAt(shape.groupsUsed),
                    "the groups end at body offset " + std::to_string(last) +
                        ", past the end of the body (" +
                        std::to_string(groups->bodyBytes) + " bytes)");
  }
  if (problems->errors() != before) return false;
  if (last < groups->bodyBytes) {
    problems->Warning(name, kGroupTableBytes + int64_t{last},
                      std::to_string(groups->bodyBytes - last) +
                          " bytes after the last group are never read");
  }
  return true;
}

EntryLocation LocateEntry(const TableGroups& groups, int64_t bodyOffset) {
  for (int32_t group = 1; group <= groups.shape.groupsUsed; ++group) {
    if (bodyOffset < groups.Start(group) || bodyOffset >= groups.End(group)) continue;
    const int32_t width = groups.Width(group);
    const auto within = static_cast<int32_t>(bodyOffset - groups.Start(group));
    // Start + within stays below End, so it fits.
    return EntryLocation{true, within % width == 0, group, within / width,
                         groups.Start(group) + within / width * width};
  }
  return EntryLocation{false, false, 0, 0, 0};
}

}  // namespace vokadic::data_files

// A table file's GroupTable read back: which body bytes hold the entries
// of each length, checked against the file before anything relies on it.
#ifndef VOKADIC_TOOLS_DATA_FILES_TABLE_GROUPS_H_
#define VOKADIC_TOOLS_DATA_FILES_TABLE_GROUPS_H_

#include <cstdint>
#include <string_view>

#include "data_files/problems.h"
#include "store/format.h"
#include "writer/table_layout.h"

namespace vokadic::data_files {

struct TableGroups {
  writer::TableShape shape;
  int32_t offsets[kGroupCount] = {};
  int64_t bodyBytes = 0;

  // Groups are numbered 1..shape.groupsUsed by characters per entry. The
  // offsets are the file's, unchecked until ReadTableGroups has passed
  // them: sizes are worked out in 64 bits, where no pair of them overflows.
  int32_t Width(int32_t group) const { return group * shape.charBytes; }
  int32_t Start(int32_t group) const { return offsets[group - 1]; }
  int32_t End(int32_t group) const { return offsets[group]; }
  int64_t Bytes(int32_t group) const { return int64_t{End(group)} - Start(group); }
  int64_t Count(int32_t group) const { return Bytes(group) / Width(group); }
  // Entries in all groups, and in the groups before `group` (the ordinal
  // of the group's first entry).
  int64_t TotalEntries() const;
  int64_t FirstOrdinal(int32_t group) const;
};

// Reads the GroupTable of the table file `name`, of `fileBytes` bytes that
// begin with `head` (the whole file, or at least its first 400 bytes), and
// reports every value the readers could not use: a file too short to hold
// it, a negative or decreasing offset, a group whose size is no multiple
// of its width, a group that ends past the body. Returns true when the
// groups can be used; `groups` is filled either way.
bool ReadTableGroups(std::string_view head, int64_t fileBytes,
                     const writer::TableShape& shape, const char* name,
                     TableGroups* groups, Problems* problems);

// Where a body offset falls: the first group whose bytes hold it, as the
// engine locates a phrase offset, and the entry that holds it.
struct EntryLocation {
  bool found;       // in some non-empty group
  bool atStart;     // exactly at the first byte of that entry
  int32_t group;
  int32_t index;    // within the group
  int32_t start;    // body offset of the entry's first byte
};
EntryLocation LocateEntry(const TableGroups& groups, int64_t bodyOffset);

}  // namespace vokadic::data_files

#endif  // VOKADIC_TOOLS_DATA_FILES_TABLE_GROUPS_H_

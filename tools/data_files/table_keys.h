// The entries of one table file read back in ordinal order, for the
// checker and for hosts that want the headword list without the texts.
#ifndef VOKADIC_TOOLS_DATA_FILES_TABLE_KEYS_H_
#define VOKADIC_TOOLS_DATA_FILES_TABLE_KEYS_H_

#include <string>
#include <string_view>
#include <vector>

#include "data_files/problems.h"
#include "data_files/table_groups.h"

namespace vokadic::data_files {

struct TableKeys {
  TableGroups groups;
  std::string body;               // descrambled when the table is stored scrambled
  std::vector<std::string> keys;  // GB2312 as stored, ordinal order
};

// Reads the whole table file `file`, named `name`, of `shape`. Returns
// false, with `problems` saying why, when its group table cannot be used;
// `table->keys` is then empty.
bool ReadTableKeys(std::string_view file, const writer::TableShape& shape, const char* name,
                   TableKeys* table, Problems* problems);

}  // namespace vokadic::data_files

#endif  // VOKADIC_TOOLS_DATA_FILES_TABLE_KEYS_H_

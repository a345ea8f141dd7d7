// A quick look at a dictionary folder, for a host about to load the engine
// on it: a folder that lacks files or holds no usable dictionary should get
// a clear message, not empty answers.
#ifndef VOKADIC_TOOLS_DATA_FILES_FOLDER_PROBE_H_
#define VOKADIC_TOOLS_DATA_FILES_FOLDER_PROBE_H_

#include <cstdint>
#include <string>

namespace vokadic::data_files {

// True when `directory` holds the twelve files as regular files, each
// table's group table can be used, at least one table has entries, and
// each pointer file has a record for every entry of its table. Otherwise
// false, `why` saying what is wrong (every missing file, the first few
// other problems). Reads only the tables' 400-byte heads and file sizes;
// vokadic-check looks at everything.
// A folder whose install was cut short is refused too (see below).
bool ProbeDictionaryFolder(const std::string& directory, std::string* why);

// True when `directory` holds the marker of an install that was cut short:
// its data files may be a mix of two dictionaries and must not be read.
// `why` then says so and names the command that finishes the install.
bool InstallWasCutShort(const std::string& directory, std::string* why);

// ProbeDictionaryFolder, also counting the entries of each table.
struct EntryCounts {
  int64_t words = 0;
  int64_t phrases = 0;
  int64_t chinese = 0;
};
bool ProbeDictionaryFolder(const std::string& directory, std::string* why, EntryCounts* counts);

}  // namespace vokadic::data_files

#endif  // VOKADIC_TOOLS_DATA_FILES_FOLDER_PROBE_H_

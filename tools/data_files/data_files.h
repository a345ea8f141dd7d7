// The twelve data files of one dictionary folder, read whole into memory,
// for the tools that examine or convert a dictionary.
#ifndef VOKADIC_TOOLS_DATA_FILES_DATA_FILES_H_
#define VOKADIC_TOOLS_DATA_FILES_DATA_FILES_H_

#include <array>
#include <cstddef>
#include <string>

#include "store/format.h"

namespace vokadic::data_files {

// Slots of kDataFileNames, by role.
enum FileSlot : size_t {
  kWordTable, kPhraseTable, kChineseTable,
  kWordPointers, kWordDirectory, kWordTexts,
  kPhrasePointers, kPhraseDirectory, kPhraseTexts,
  kChinesePointers, kChineseDirectory, kChineseTexts,
};

struct DataFiles {
  std::array<std::string, kDataFileCount> bytes;
  // False for a file that is missing or could not be read.
  std::array<bool, kDataFileCount> present{};
  // Why a file is not present ("missing", "not a regular file", ...).
  std::array<std::string, kDataFileCount> absence;
};

// True when `directory` is a folder. Otherwise false, `why` saying what it
// is instead: not a folder, not there, a path too long for the system, or
// out of reach (with the system's reason).
bool IsFolder(const std::string& directory, std::string* why);

// How a folder's files were read.
enum class Loaded {
  kRead,      // every file it holds, all of one installed dictionary
  kNoFolder,  // `directory` is not a folder at all
  kNotWhole,  // refused: an install into it is under way or was cut short,
              // or its files kept being replaced while they were read
};

// Reads every one of the twelve files that `directory` holds, all from
// one installed dictionary (store/whole_dictionary.h, as the engine holds
// them): an install under way is waited out for about two seconds. `error`
// says why when the outcome is not kRead.
Loaded LoadDataFiles(const std::string& directory, DataFiles* files, std::string* error);

}  // namespace vokadic::data_files

#endif  // VOKADIC_TOOLS_DATA_FILES_DATA_FILES_H_

// What the store reads of one open dictionary: where its files are, the
// files it holds, and the resident tables every search scans. The engine
// state holds one; every store, morphology, lookup and browse function is
// given the one it reads.
#ifndef VOKADIC_STORE_DICTIONARY_H_
#define VOKADIC_STORE_DICTIONARY_H_

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "store/format.h"

namespace vokadic {

// A data file's path is the data directory followed by its 12-byte name.
inline constexpr size_t kDataDirectoryCapacity = platform::kModulePathCapacity;
inline constexpr size_t kDataPathCapacity =
    kDataDirectoryCapacity + kDataFileNameLength;

struct Dictionary {
  // The dictionary's folder, ending with its separator.
  char dataDirectory[kDataDirectoryCapacity];
  GroupTable wordGroups;
  GroupTable phraseGroups;
  GroupTable chineseGroups;
  // Descrambled table bodies (file bytes from offset 400 on), or nullptr.
  // The lengths are kept so that no search probes outside a body, whatever
  // a GroupTable says.
  uint8_t* wordTableBody;
  int32_t wordTableLength;
  uint8_t* chineseTableBody;
  int32_t chineseTableLength;
  // The data files held open for this dictionary, or nullptr (each read
  // then opens its file).
  platform::HeldFileSet heldFiles;
  // Fixed settings: both on from load, never changed.
  int32_t scrambleSwitch;
  uint8_t phraseDetectionSwitch;
};

// Everything zero or absent, both switches on: a dictionary before attach.
constexpr Dictionary ClosedDictionary() {
  Dictionary dictionary{};
  dictionary.scrambleSwitch = 1;
  dictionary.phraseDetectionSwitch = 1;
  return dictionary;
}

// 1 when the three GroupTables and both bodies are in place (or a body was
// already present), 0 when a step failed; stops at the first failure.
int32_t LoadResidentTables(Dictionary& dictionary);
void FreeResidentTables(Dictionary& dictionary);

}  // namespace vokadic

#endif  // VOKADIC_STORE_DICTIONARY_H_

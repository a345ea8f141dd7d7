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
  // When set before LoadResidentTables, each length group of a body is
  // read and descrambled on its first search (ResidentGroupBytes) rather
  // than the whole body at attach: a process that looks one word up then
  // touches a tenth of the bodies' pages. Searches of such a dictionary
  // must take turns (the flags below are written by the first search of
  // a group); the library's own dictionary, which threads share under
  // one lock, reads its bodies whole.
  uint8_t bodiesOnDemand;
  // Which groups of each body hold their bytes, by group number.
  mutable uint8_t wordGroupRead[kGroupCount];
  mutable uint8_t chineseGroupRead[kGroupCount];
};

// The two resident bodies.
enum class ResidentBody { kWord, kChinese };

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
// Makes the bytes [start, end) of a body, a length group's, present: at
// once when the body was read whole, else read and descrambled on the
// group's first use. False when they cannot be had (the file was cut
// short under the dictionary); a later call tries again.
bool ResidentGroupBytes(const Dictionary& dictionary, ResidentBody body,
                        int32_t group, int32_t start, int32_t end);
// The pages a body is read by when a search needs one entry of a group
// not read whole (a bisection touches a dozen of a group's entries).
inline constexpr int32_t kBodyPageBytes = 4096;
// Makes the `count` bytes of a body at `start`, one entry's, present: at
// once when the body was read whole, else by reading and descrambling
// the pages of kBodyPageBytes they lie in on their first use. False when
// they cannot be had (outside the body, or its file was cut short).
bool ResidentEntryBytes(const Dictionary& dictionary, ResidentBody body, int32_t start,
                        int32_t count);

}  // namespace vokadic

#endif  // VOKADIC_STORE_DICTIONARY_H_

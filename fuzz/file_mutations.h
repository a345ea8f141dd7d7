// Damage done to a dictionary's twelve files before the engine attaches to
// them, read from fuzzer input. Each operation aims at a structure of the
// format, so that the fuzzer reaches the reads behind it:
//
//   mutations := count:u8 (count % 9 operations follow)
//   operation := kind:u8 target:u8 a:u32 b:u32
//
//   kind % 8  0 GroupTable value: table target % 3, slot a % 100, set past
//               the body's end, negative, below the slot before it, off
//               the group's width, INT32_MAX, INT32_MIN or another slot's
//               value (b % 8 chooses, b / 8 varies it)
//             1 truncate file target % 12 to a % (length + 1) bytes
//             2 remove file target % 12
//             3 PointerRecord a of pointer file target % 3: its count or
//               directoryOffset (b % 2) set to a telling value
//             4 DirectoryRecord named by pointer a of the pair target % 3:
//               its textLength or textOffset set to a telling value
//             5 PhraseLink a / 65536 of word pointer a % 65536: one of its
//               five fields (b % 5) set to a telling value
//             6 four bytes b at offset a % (length + 8) of file target % 12
//             7 b % 64 bytes of value a appended to file target % 12
//
// A field written just past a file's end extends it with zero bytes; one
// far past it is not written.
#ifndef VOKADIC_FUZZ_FILE_MUTATIONS_H_
#define VOKADIC_FUZZ_FILE_MUTATIONS_H_

#include <array>
#include <string>

#include "fuzz/request_stream.h"
#include "store/format.h"

namespace vokadic::fuzz {

struct DamagedFiles {
  std::array<std::string, kDataFileCount> bytes;
  std::array<bool, kDataFileCount> present;
};

// Applies the operations that `in` describes.
void MutateFiles(ByteReader& in, DamagedFiles* files);

// Writes the present files into `folder` and removes the others.
void WriteDamagedFiles(const DamagedFiles& files, const std::string& folder);

}  // namespace vokadic::fuzz

#endif  // VOKADIC_FUZZ_FILE_MUTATIONS_H_

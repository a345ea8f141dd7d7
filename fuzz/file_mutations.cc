/*
 * Turns fuzzer bytes into damage on an in-memory set of dictionary files, then writes the set to a
 * folder. Each operation draws a kind, a target and two numbers; the helpers reduce these by
 * modulus to a place and a value, so any input gives a usable operation. Some kinds cut, drop,
 * overwrite or extend a file blindly, while others follow the pointer, directory and link records
 * to hit fields that lead somewhere. Operations apply in order to the same set, so a later one
 * reads what an earlier one left.
 */
#include "fuzz/file_mutations.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_engine.h"

namespace vokadic::fuzz {
namespace {

// Used as a modulus, so an input makes 0 to 8 operations; with 0 the files stay as they were.
constexpr uint8_t kMaxOperations = 9;
constexpr uint8_t kOperationKinds = 8;
constexpr uint32_t kTables = 3;
// The pointer, directory and text files of the words, phrases and Chinese
// words stand in kDataFileNames as three triples after the three tables.
constexpr uint32_t kRecordTriples = 3;
constexpr size_t kFirstPointerFile = 3;
constexpr size_t kTripleStride = 3;
constexpr size_t kWordPointers = 3;
constexpr int32_t kLinkFields = 5;
constexpr uint32_t kMaxAppended = 64;

// A field may lie a little past the end, never far: a damaged offset must
// not make the file huge.
constexpr size_t kMaxGrowth = 64;

// Grows the file with zero bytes up to `end`, or returns false so that the caller drops the write.
// The limit counts from the current size, so successive operations can extend a file further.
bool Ensure(std::string& file, size_t end) {
  if (end > file.size() + kMaxGrowth) return false;
  if (file.size() < end) file.resize(end, '\0');
  return true;
}

void PutU8(std::string& file, size_t at, uint8_t value) {
  if (Ensure(file, at + 1)) file[at] = static_cast<char>(value);
}

void PutU16(std::string& file, size_t at, uint16_t value) {
  if (Ensure(file, at + 2)) EncodeU16(reinterpret_cast<uint8_t*>(&file[at]), value);
}

void PutU32(std::string& file, size_t at, uint32_t value) {
  if (Ensure(file, at + 4)) EncodeU32(reinterpret_cast<uint8_t*>(&file[at]), value);
}

// Yields 0 when the field does not fit, so the helpers can still work on an emptied or truncated
// file.
uint32_t GetU32(const std::string& file, size_t at) {
  if (at + 4 > file.size()) return 0;
  return DecodeU32(reinterpret_cast<const uint8_t*>(&file[at]));
}

uint16_t GetU16(const std::string& file, size_t at) {
  if (at + 2 > file.size()) return 0;
  return DecodeU16(reinterpret_cast<const uint8_t*>(&file[at]));
}

// Offsets that sit on an edge of a file of `length` bytes, or anywhere.
uint32_t TellingOffset(uint32_t v, size_t length) {
  // The arithmetic below is unsigned: for an empty file n - 1 wraps to UINT32_MAX, which is just
  // another edge value.
  const auto n = static_cast<uint32_t>(length);
  switch (v % 12) {
    case 0: return 0;
    case 1: return n;
    case 2: return n - 1;
    case 3: return n + 1;
    case 4: return n - 6;
    case 5: return n - 2;
    case 6: return INT32_MAX;
    case 7: return UINT32_MAX;
    case 8: return 0x80000000u;
    case 9: return kGroupTableBytes;
    // Remainders 10 and 11 land here: v = 35 gives offset 2.
    default: return v / 12;
  }
}

// Counts and lengths: none, the most, just past the related lists' 500.
uint16_t TellingCount(uint32_t v) {
  switch (v % 8) {
    case 0: return 0;
    case 1: return UINT16_MAX;
    case 2: return 1;
    case 3: return 500;
    case 4: return 501;
    case 5: return 0x8000;
    default: return static_cast<uint16_t>(v / 8);
  }
}

void DamageGroupTable(DamagedFiles* files, uint8_t target, uint32_t a, uint32_t b) {
  std::string& file = files->bytes[target % kTables];
  const auto slot = static_cast<int32_t>(a % kGroupCount);
  // Negative when the file is shorter than its group table; case 0 below raises it to 0 first.
  const auto body = static_cast<int64_t>(file.size()) - kGroupTableBytes;
  const auto value = [&](int32_t i) {
    return static_cast<int32_t>(GetU32(file, static_cast<size_t>(i) * 4));
  };
  // The low three bits of b choose the case and the rest vary it: b = 17 is case 1 with vary 2,
  // which sets -3.
  const uint32_t vary = b / 8;
  int64_t set;
  switch (b % 8) {
    case 0: set = std::max<int64_t>(body, 0) + 1 + vary % 4096; break;
    case 1: set = -1 - int64_t{vary % 100000}; break;
    // Goes below the preceding slot's value, which breaks ascending order; slot 0 has no
    // predecessor and uses its own value.
    case 2: set = int64_t{value(slot > 0 ? slot - 1 : 0)} - 1 - vary % 64; break;
    case 3: set = int64_t{value(slot)} + 1 + vary % 7; break;
    case 4: set = static_cast<int32_t>(vary); break;
    case 5: set = INT32_MAX; break;
    case 6: set = INT32_MIN; break;
    default: set = value(static_cast<int32_t>(vary % kGroupCount)); break;
  }
  // The sums are made in 64 bits because a slot already at INT32_MIN or INT32_MAX would overflow;
  // the clamp brings them back into range.
  set = std::clamp<int64_t>(set, INT32_MIN, INT32_MAX);
  PutU32(file, static_cast<size_t>(slot) * 4, static_cast<uint32_t>(set));
}

void DamagePointer(DamagedFiles* files, uint8_t target, uint32_t a, uint32_t b) {
  const size_t triple = kFirstPointerFile + kTripleStride * (target % kRecordTriples);
  std::string& pointers = files->bytes[triple];
  const size_t records = pointers.size() / kPointerRecordBytes;
  // The two extra positions let the damage land on records just past the end, and keep the modulus
  // above zero for an empty file.
  const size_t at = (a % (records + 2)) * kPointerRecordBytes;
  if (b % 2 == 0) {
    PutU16(pointers, at + kPointerCountAt, TellingCount(b / 2));
  } else {
    PutU32(pointers, at + kPointerDirectoryAt,
           TellingOffset(b / 2, files->bytes[triple + 1].size()));
  }
}

// Goes through a pointer record to find the directory record, so the damage falls where a lookup
// would arrive. If the pointer was damaged earlier and now leads far past the directory's end, the
// write is dropped.
void DamageDirectory(DamagedFiles* files, uint8_t target, uint32_t a, uint32_t b) {
  const size_t triple = kFirstPointerFile + kTripleStride * (target % kRecordTriples);
  const std::string& pointers = files->bytes[triple];
  // At least 1, since it is a divisor; with no pointer records GetU32 then gives 0 and the first
  // directory record is hit.
  const size_t records = std::max<size_t>(pointers.size() / kPointerRecordBytes, 1);
  const uint32_t record =
      GetU32(pointers, (a % records) * kPointerRecordBytes + kPointerDirectoryAt);
  std::string& directory = files->bytes[triple + 1];
  if (b % 2 == 0) {
    PutU16(directory, size_t{record} + kDirectoryLengthAt, TellingCount(b / 2));
  } else {
    PutU32(directory, size_t{record} + kDirectoryOffsetAt,
           TellingOffset(b / 2, files->bytes[triple + 2].size()));
  }
}

void DamageLink(DamagedFiles* files, uint32_t a, uint32_t b) {
  const std::string& pointers = files->bytes[kWordPointers];
  const size_t records = std::max<size_t>(pointers.size() / kPointerRecordBytes, 1);
  // The low half of a picks the pointer record and the high half picks one of the links that
  // follow its directory record.
  const size_t pointer = ((a & 0xFFFF) % records) * kPointerRecordBytes;
  const uint16_t count = std::max<uint16_t>(GetU16(pointers, pointer + kPointerCountAt), 1);
  const uint32_t record = GetU32(pointers, pointer + kPointerDirectoryAt);
  const size_t link = size_t{record} + kDirectoryRecordBytes +
                      size_t{kPhraseLinkBytes} * ((a >> 16) % count);
  std::string& directory = files->bytes[kWordPointers + 1];
  // Fields 0 to 3 are single bytes and field 4 is the 32-bit offset at byte 4. With b = 7 byte 2
  // becomes 1; with b = 9 the offset becomes the phrase body's length.
  const int32_t field = static_cast<int32_t>(b % kLinkFields);
  if (field < kLinkFields - 1) {
    PutU8(directory, link + static_cast<size_t>(field), static_cast<uint8_t>(b / kLinkFields));
  } else {
    const size_t phraseBody = files->bytes[1].size() > kGroupTableBytes
                                  ? files->bytes[1].size() - kGroupTableBytes
                                  : 0;
    PutU32(directory, link + 4, TellingOffset(b / kLinkFields, phraseBody));
  }
}

}  // namespace

void MutateFiles(ByteReader& in, DamagedFiles* files) {
  const uint8_t count = in.U8() % kMaxOperations;
  for (uint8_t i = 0; i < count; ++i) {
    const uint8_t kind = in.U8() % kOperationKinds;
    // Target and both numbers are drawn for every kind, even one that ignores them, so changing
    // the kind byte does not shift the operations after it.
    const uint8_t target = in.U8();
    const uint32_t a = in.U32();
    const uint32_t b = in.U32();
    std::string& file = files->bytes[target % kDataFileCount];
    switch (kind) {
      case 0: DamageGroupTable(files, target, a, b); break;
      // The + 1 allows keeping the whole file and avoids a zero modulus when it is empty.
      case 1: file.resize(a % (file.size() + 1)); break;
      // The flag stays false for the rest of the input: later operations may put bytes back, but
      // the file is still not written.
      case 2:
        file.clear();
        files->present[target % kDataFileCount] = false;
        break;
      case 3: DamagePointer(files, target, a, b); break;
      case 4: DamageDirectory(files, target, a, b); break;
      case 5: DamageLink(files, a, b); break;
      // Starts at most 7 bytes past the end, so the write stays within the growth limit.
      case 6: PutU32(file, a % (file.size() + 8), b); break;
      default: file.append(b % kMaxAppended, static_cast<char>(a)); break;
    }
  }
}

void WriteDamagedFiles(const DamagedFiles& files, const std::string& folder) {
  for (size_t i = 0; i < kDataFileCount; ++i) {
    const std::string path = folder + "/" + kDataFileNames[i];
    if (!files.present[i]) {
      // An earlier input may have left this file in the folder, and the engine would then find it
      // instead of a missing one.
      std::remove(path.c_str());
      continue;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(files.bytes[i].data(), static_cast<std::streamsize>(files.bytes[i].size()));
    Require(out.good(), "a damaged data file cannot be written");
  }
}

}  // namespace vokadic::fuzz

// One part of the headword index laid out flat in one block of memory, as
// a cache file holds it: a header, the key groups (keys, their headword
// ranges, their letter counts), the headwords' spans and texts. Built in
// memory or mapped from a file, a part is read through the same views, so
// the scan runs on either without rebuilding anything.
#ifndef VOKADIC_TOOLS_FRONTEND_HEADWORD_IMAGE_H_
#define VOKADIC_TOOLS_FRONTEND_HEADWORD_IMAGE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vokadic::text {

// How many characters of a key fall in each of kLetterClasses classes (by
// value mod kLetterClasses, so one for each letter a-z), at most 255: a
// substitution changes the sum of the differences between two keys' counts
// by at most two, an insertion or deletion by one, a swap not at all.
inline constexpr size_t kLetterClasses = 32;
// A key index keeps its keys' letter counts a nibble each, capped at
// kMostPackedCount (which stands for that many or more), kPackedBatchKeys
// keys at a time: in a batch's kPackedBatchBytes of one class, byte j holds
// key j in its low nibble and key j + kPackedBatchBytes in its high one, so
// that one vector load splits into two halves in key order with a mask and
// a shift. Half the bytes of one a key: the scan of a miss reads half as
// much, and a batch of misses holds half as much resident.
inline constexpr size_t kPackedBatchKeys = 64;
inline constexpr size_t kPackedBatchBytes = kPackedBatchKeys / 2;
inline constexpr uint8_t kMostPackedCount = 15;
inline constexpr unsigned kNibbleBits = 4;
inline constexpr uint8_t kNibbleMask = 0x0F;
// The bytes of one class's counts for `keys` keys: whole batches.
inline constexpr size_t PackedRowBytes(size_t keys) {
  return (keys + kPackedBatchKeys - 1) / kPackedBatchKeys * kPackedBatchBytes;
}
// Where key `k`'s count of one class is within that class's row: the byte
// and the shift of its nibble.
inline constexpr size_t PackedByte(size_t k) {
  return k / kPackedBatchKeys * kPackedBatchBytes + k % kPackedBatchBytes;
}
inline constexpr unsigned PackedShift(size_t k) {
  return static_cast<unsigned>(k % kPackedBatchKeys / kPackedBatchBytes) * kNibbleBits;
}
template <typename Char>
void LetterCounts(const Char* chars, size_t length, uint8_t* counts) {
  std::fill(counts, counts + kLetterClasses, 0);
  for (size_t i = 0; i < length; ++i) {
    uint8_t& count = counts[static_cast<std::make_unsigned_t<Char>>(chars[i]) % kLetterClasses];
    if (count < UINT8_MAX) ++count;
  }
}

// The distinct keys (FoldKey) of one length, in key order, back to back,
// each with the headwords that fold to it: views into a part's image.
// `Char` is char for keys written in ASCII, char32_t for the others
// (Chinese mostly), which a Latin word is never a few edits from.
template <typename Char>
struct KeyGroup {
  size_t length = 0;                  // characters in every key
  size_t count = 0;                   // keys
  const Char* chars = nullptr;        // the keys, one after another
  const uint32_t* firstWord = nullptr;  // key k's headwords: [firstWord[k], firstWord[k + 1])
  // The LetterCounts of every key packed a class at a time: class c of
  // key k at byte c * PackedRowBytes(count) + PackedByte(k), nibble
  // PackedShift(k).
  const uint8_t* counts = nullptr;
  // For narrow keys (of one character or more): where the keys of each
  // first byte begin, kFirstBytes + 1 of them (the last one `count`), so
  // that a search by prefix starts among the keys of its first byte.
  const uint32_t* firstByteStarts = nullptr;

  size_t size() const { return count; }
  const Char* Key(size_t k) const { return chars + k * length; }
};
using NarrowGroup = KeyGroup<char>;
using WideGroup = KeyGroup<char32_t>;

// The first bytes a narrow key can have (ASCII).
inline constexpr size_t kFirstBytes = 128;

// The layout's fixed parts. Offsets count from the image's first byte;
// every section starts at a multiple of kImageAlignment.
inline constexpr char kImageMagic[8] = {'V', 'K', 'H', 'W', 'I', 'D', 'X', '\n'};
inline constexpr uint32_t kImageVersion = 4;
// Written as the machine writes it: an image of another byte order is
// rejected, not read.
inline constexpr uint32_t kImageByteOrder = 0x01020304;
inline constexpr size_t kImageAlignment = 8;

struct ImageHeader {
  char magic[sizeof kImageMagic];
  uint32_t version;
  uint32_t byteOrder;
  uint64_t imageBytes;   // the whole image, header included
  uint64_t identityAt;   // what the image was built from (see HeadwordCache)
  uint64_t identityBytes;
  uint64_t initialsAt;   // the first characters of the ASCII keys, ascending
  uint64_t initialsBytes;
  uint64_t textsAt;      // every headword's text, back to back
  uint64_t textsBytes;
  uint64_t wordsAt;      // wordCount ImageSpans, one for each headword
  uint64_t groupsAt;     // narrowGroups then wideGroups ImageGroups, by length
  uint32_t firstWord;    // the number of the part's first headword in the index
  uint32_t wordCount;
  uint32_t narrowGroups;
  uint32_t wideGroups;
};
struct ImageGroup {
  uint32_t length, count;
  uint64_t charsAt, firstWordAt, countsAt;
  uint64_t firstByteStartsAt;  // 0 for a group that has none
};
struct ImageSpan {
  uint32_t offset, length;  // in the texts
};
static_assert(std::is_trivially_copyable_v<ImageHeader> && sizeof(ImageHeader) == 104);
static_assert(std::is_trivially_copyable_v<ImageGroup> && sizeof(ImageGroup) == 40);
static_assert(sizeof(ImageSpan) == 8);

// A part read through its image.
struct PartView {
  uint32_t firstWord = 0;
  std::string_view texts;
  const ImageSpan* words = nullptr;
  size_t wordCount = 0;
  std::vector<NarrowGroup> narrow;
  std::vector<WideGroup> wide;
  std::string_view initials;

  // Headword `word` (a number in the index), empty when it is not this
  // part's or its span lies outside the texts.
  std::string_view Text(uint32_t word) const;
};

// Checks `image` (`bytes` long, aligned to kImageAlignment) as outside
// input: magic, version, byte order, size, `identity`, every section inside
// the image and every headword range inside the part. True with `view`
// set up when it holds; false with `why` otherwise.
bool ViewImage(const void* image, size_t bytes, std::string_view identity, PartView* view,
               std::string* why);

// Lays a part out: the groups first, by length, narrow ones before wide
// ones, each key given in key order with its first headword; then the
// headwords. `estimate` is the bytes to reserve.
class ImageWriter {
 public:
  explicit ImageWriter(size_t estimate);

  // A group of keys `length` characters long; NarrowGroups must all come
  // before the first WideGroup, and lengths rise by one from 0 in each.
  template <typename Char>
  void OpenGroup(size_t length);
  template <typename Char>
  void AddKey(const Char* chars, uint32_t firstWord);
  // Ends the open group: `endWord` is one past its last key's headwords.
  void CloseGroup(uint32_t endWord);

  // The image; the writer is spent.
  std::vector<uint64_t> Finish(std::string_view identity, uint32_t firstWord,
                               const std::vector<ImageSpan>& words, std::string_view texts,
                               std::string_view initials);

 private:
  size_t Append(const void* data, size_t bytes);  // at the next aligned offset
  uint8_t* At(size_t offset) { return reinterpret_cast<uint8_t*>(buffer_.data()) + offset; }

  std::vector<uint64_t> buffer_;
  size_t bytes_ = 0;
  std::vector<ImageGroup> narrow_, wide_;
  ImageGroup* open_ = nullptr;
  size_t charBytes_ = 0;
  std::vector<uint32_t> firstWords_;
};

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_HEADWORD_IMAGE_H_

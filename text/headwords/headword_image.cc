#include "text/headwords/headword_image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

namespace vokadic::text {
namespace {

size_t Aligned(size_t bytes) { return (bytes + kImageAlignment - 1) / kImageAlignment * kImageAlignment; }

size_t CountBytes(size_t keys) { return kLetterClasses * PackedRowBytes(keys); }

// Where `elements` items of `elementBytes` each lie in an image of `bytes`
// at `at`, or nullptr when they do not fit, are misaligned or their size
// overflows.
const uint8_t* Section(const uint8_t* image, size_t bytes, uint64_t at, uint64_t elements,
                       size_t elementBytes) {
  uint64_t size = 0;
  if (__builtin_mul_overflow(elements, static_cast<uint64_t>(elementBytes), &size)) return nullptr;
  if (at % kImageAlignment != 0 || at > bytes || size > bytes - at) return nullptr;
  return image + at;
}

template <typename Char>
bool ViewGroup(const uint8_t* image, size_t bytes, const ImageGroup& entry, size_t length,
               uint32_t firstWord, uint32_t endWord, KeyGroup<Char>* group, std::string* why) {
  if (entry.length != length) {
    *why = "a key group out of order";
    return false;
  }
  group->length = entry.length;
  group->count = entry.count;
  uint64_t chars = 0;
  if (__builtin_mul_overflow(static_cast<uint64_t>(entry.count), static_cast<uint64_t>(entry.length),
                             &chars)) {
    *why = "a key group too large";
    return false;
  }
  const uint8_t* keys = Section(image, bytes, entry.charsAt, chars, sizeof(Char));
  const uint8_t* firsts =
      Section(image, bytes, entry.firstWordAt, entry.count == 0 ? 0 : uint64_t{entry.count} + 1,
              sizeof(uint32_t));
  const uint8_t* counts = Section(image, bytes, entry.countsAt, CountBytes(entry.count), 1);
  if (keys == nullptr || firsts == nullptr || counts == nullptr) {
    *why = "a key group outside the image";
    return false;
  }
  group->chars = reinterpret_cast<const Char*>(keys);
  group->firstWord = reinterpret_cast<const uint32_t*>(firsts);
  group->counts = counts;
  // Every key's headwords are a range of the part's: the scan and the
  // lists loop over them.
  // No early exit: the loop vectorizes, and a sound file is read to its
  // end anyway.
  // In order, the first from the part's first word on: all of them are.
  bool disordered = entry.count > 0 && group->firstWord[0] < firstWord;
  unsigned falls = 0;
  for (size_t k = 0; k < entry.count; ++k) falls |= group->firstWord[k] > group->firstWord[k + 1];
  disordered = disordered || falls != 0;
  if (disordered) {
    *why = "a key's headwords out of order";
    return false;
  }
  if (entry.count > 0 && group->firstWord[entry.count] > endWord) {
    *why = "a key's headwords outside the part";
    return false;
  }
  if constexpr (std::is_same_v<Char, char>) {
    if (entry.length > 0 && entry.count > 0) {
      const uint8_t* starts =
          Section(image, bytes, entry.firstByteStartsAt, kFirstBytes + 1, sizeof(uint32_t));
      if (entry.firstByteStartsAt == 0 || starts == nullptr) {
        *why = "a key group without its first bytes";
        return false;
      }
      group->firstByteStarts = reinterpret_cast<const uint32_t*>(starts);
      // Ranges of keys, in order, that end with the last key.
      for (size_t c = 0; c < kFirstBytes; ++c) {
        if (group->firstByteStarts[c] > group->firstByteStarts[c + 1]) {
          *why = "a key group's first bytes out of order";
          return false;
        }
      }
      if (group->firstByteStarts[kFirstBytes] != entry.count) {
        *why = "a key group's first bytes out of order";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

std::string_view PartView::Text(uint32_t word) const {
  if (word < firstWord || word - firstWord >= wordCount) return {};
  const ImageSpan& span = words[word - firstWord];
  if (span.offset > texts.size() || span.length > texts.size() - span.offset) return {};
  return texts.substr(span.offset, span.length);
}

bool ViewImage(const void* image, size_t bytes, std::string_view identity, PartView* view,
               std::string* why) {
  const auto* base = static_cast<const uint8_t*>(image);
  ImageHeader header;
  if (bytes < sizeof header || reinterpret_cast<uintptr_t>(image) % kImageAlignment != 0) {
    *why = "too short for a headword index";
    return false;
  }
  std::memcpy(&header, base, sizeof header);
  if (std::memcmp(header.magic, kImageMagic, sizeof kImageMagic) != 0) {
    *why = "not a headword index";
    return false;
  }
  if (header.version != kImageVersion || header.byteOrder != kImageByteOrder) {
    *why = "a headword index of another version or byte order";
    return false;
  }
  if (header.imageBytes != bytes) {
    *why = "a headword index cut short or run on";
    return false;
  }
  const uint8_t* stored = Section(base, bytes, header.identityAt, header.identityBytes, 1);
  if (stored == nullptr ||
      std::string_view(reinterpret_cast<const char*>(stored), header.identityBytes) != identity) {
    *why = "a headword index of other data files";
    return false;
  }
  const uint8_t* initials = Section(base, bytes, header.initialsAt, header.initialsBytes, 1);
  const uint8_t* texts = Section(base, bytes, header.textsAt, header.textsBytes, 1);
  const uint8_t* words = Section(base, bytes, header.wordsAt, header.wordCount, sizeof(ImageSpan));
  const uint8_t* groups = Section(base, bytes, header.groupsAt,
                                  uint64_t{header.narrowGroups} + header.wideGroups, sizeof(ImageGroup));
  const uint64_t endWord = uint64_t{header.firstWord} + header.wordCount;
  if (initials == nullptr || texts == nullptr || words == nullptr || groups == nullptr ||
      endWord > std::numeric_limits<uint32_t>::max()) {
    *why = "a headword index with a section outside it";
    return false;
  }
  // Every span inside the texts, so that a headword read is always one.
  const auto* spans = reinterpret_cast<const ImageSpan*>(words);
  // No early exit, as for the keys' headwords: the furthest end, summed
  // wide so that no span wraps, within the texts.
  uint64_t furthest = 0;
  for (size_t w = 0; w < header.wordCount; ++w) {
    furthest = std::max(furthest, uint64_t{spans[w].offset} + spans[w].length);
  }
  if (furthest > header.textsBytes) {
    *why = "a headword outside the texts";
    return false;
  }
  view->firstWord = header.firstWord;
  view->texts = std::string_view(reinterpret_cast<const char*>(texts), header.textsBytes);
  view->words = reinterpret_cast<const ImageSpan*>(words);
  view->wordCount = header.wordCount;
  view->initials = std::string_view(reinterpret_cast<const char*>(initials), header.initialsBytes);
  const auto* entries = reinterpret_cast<const ImageGroup*>(groups);
  view->narrow.assign(header.narrowGroups, NarrowGroup{});
  view->wide.assign(header.wideGroups, WideGroup{});
  const auto end = static_cast<uint32_t>(endWord);
  for (size_t n = 0; n < header.narrowGroups; ++n) {
    if (!ViewGroup(base, bytes, entries[n], n, header.firstWord, end, &view->narrow[n], why)) return false;
  }
  for (size_t w = 0; w < header.wideGroups; ++w) {
    if (!ViewGroup(base, bytes, entries[header.narrowGroups + w], w, header.firstWord, end,
                   &view->wide[w], why)) {
      return false;
    }
  }
  return true;
}

ImageWriter::ImageWriter(size_t estimate) {
  buffer_.reserve(Aligned(estimate + sizeof(ImageHeader)) / sizeof(uint64_t));
  const ImageHeader none{};
  Append(&none, sizeof none);
}

size_t ImageWriter::Append(const void* data, size_t bytes) {
  const size_t at = Aligned(bytes_);
  buffer_.resize(Aligned(at + bytes) / sizeof(uint64_t));
  // What is not copied stays as resize made it: zeros.
  if (data != nullptr && bytes > 0) std::memcpy(At(at), data, bytes);
  bytes_ = at + bytes;
  return at;
}

template <typename Char>
void ImageWriter::OpenGroup(size_t length) {
  std::vector<ImageGroup>& groups = std::is_same_v<Char, char> ? narrow_ : wide_;
  groups.push_back(ImageGroup{static_cast<uint32_t>(length), 0, Append(nullptr, 0), 0, 0, 0});
  open_ = &groups.back();
  charBytes_ = sizeof(Char);
  firstWords_.clear();
}

template <typename Char>
void ImageWriter::AddKey(const Char* chars, uint32_t firstWord) {
  const size_t bytes = open_->length * sizeof(Char);
  buffer_.resize(Aligned(bytes_ + bytes) / sizeof(uint64_t));
  if (bytes > 0) std::memcpy(At(bytes_), chars, bytes);
  bytes_ += bytes;
  ++open_->count;
  firstWords_.push_back(firstWord);
}

void ImageWriter::CloseGroup(uint32_t endWord) {
  if (open_->count > 0) firstWords_.push_back(endWord);
  open_->firstWordAt = Append(firstWords_.data(), firstWords_.size() * sizeof(uint32_t));
  const size_t count = open_->count;
  open_->countsAt = Append(nullptr, CountBytes(count));
  // Counted in place: one write for each character, none for the classes
  // a key lacks.
  const uint8_t* keys = At(open_->charsAt);
  uint8_t* counts = At(open_->countsAt);
  const size_t row = PackedRowBytes(count);
  for (size_t k = 0; k < count; ++k) {
    const size_t byte = PackedByte(k);
    const unsigned shift = PackedShift(k);
    for (size_t i = 0; i < open_->length; ++i) {
      const size_t at = (k * open_->length + i) * charBytes_;
      uint32_t c = 0;
      if (charBytes_ == sizeof(char)) {
        c = keys[at];
      } else {
        char32_t wide;
        std::memcpy(&wide, keys + at, sizeof wide);
        c = static_cast<uint32_t>(wide);
      }
      uint8_t& cell = counts[(c % kLetterClasses) * row + byte];
      if (((cell >> shift) & kNibbleMask) < kMostPackedCount) cell = static_cast<uint8_t>(cell + (1u << shift));
    }
  }
  if (charBytes_ == sizeof(char) && open_->length > 0 && count > 0) {
    // Keys are in order, so each first byte's begin where the ones before
    // end. (A narrow key's bytes are ASCII.)
    uint32_t starts[kFirstBytes + 1];
    size_t k = 0;
    for (size_t c = 0; c <= kFirstBytes; ++c) {
      while (k < count && At(open_->charsAt)[k * open_->length] < c) ++k;
      starts[c] = static_cast<uint32_t>(c == kFirstBytes ? count : k);
    }
    open_->firstByteStartsAt = Append(starts, sizeof starts);
  }
  open_ = nullptr;
}

std::vector<uint64_t> ImageWriter::Finish(std::string_view identity, uint32_t firstWord,
                                          const std::vector<ImageSpan>& words,
                                          std::string_view texts, std::string_view initials) {
  ImageHeader header{};
  std::memcpy(header.magic, kImageMagic, sizeof kImageMagic);
  header.version = kImageVersion;
  header.byteOrder = kImageByteOrder;
  header.firstWord = firstWord;
  header.wordCount = static_cast<uint32_t>(words.size());
  header.narrowGroups = static_cast<uint32_t>(narrow_.size());
  header.wideGroups = static_cast<uint32_t>(wide_.size());
  header.groupsAt = Append(narrow_.data(), narrow_.size() * sizeof(ImageGroup));
  Append(wide_.data(), wide_.size() * sizeof(ImageGroup));
  header.wordsAt = Append(words.data(), words.size() * sizeof(ImageSpan));
  header.textsAt = Append(texts.data(), texts.size());
  header.textsBytes = texts.size();
  header.initialsAt = Append(initials.data(), initials.size());
  header.initialsBytes = initials.size();
  header.identityAt = Append(identity.data(), identity.size());
  header.identityBytes = identity.size();
  header.imageBytes = Aligned(bytes_);
  bytes_ = header.imageBytes;
  std::memcpy(At(0), &header, sizeof header);
  return std::move(buffer_);
}

template void ImageWriter::OpenGroup<char>(size_t);
template void ImageWriter::OpenGroup<char32_t>(size_t);
template void ImageWriter::AddKey<char>(const char*, uint32_t);
template void ImageWriter::AddKey<char32_t>(const char32_t*, uint32_t);

}  // namespace vokadic::text

#include "encoding/utf8.h"

#include <cstdint>
#include <cstdio>

#include "encoding/byte_words.h"

namespace vokadic::encoding {
namespace {

constexpr unsigned char kFirstContinuation = 0x80;
constexpr unsigned char kLastContinuation = 0xBF;
constexpr unsigned char kFirstTwoByteLead = 0xC2;  // C0 and C1 begin only overlong forms
constexpr unsigned char kFirstThreeByteLead = 0xE0;
constexpr unsigned char kSurrogateLead = 0xED;
constexpr unsigned char kFirstFourByteLead = 0xF0;
constexpr unsigned char kLastLead = 0xF4;  // U+10FFFF
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

// The length of the well-formed UTF-8 sequence at `at`, or 0. The leads
// whose next byte has a narrower range are those that would otherwise
// begin an overlong form (E0, F0), a surrogate (ED) or a value past
// U+10FFFF (F4).
size_t SequenceLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const auto continues = [&](size_t i, unsigned char low = kFirstContinuation,
                             unsigned char high = kLastContinuation) {
    return at + i < text.size() && byte(i) >= low && byte(i) <= high;
  };
  const unsigned char lead = byte(0);
  if (lead < kFirstContinuation) return 1;
  if (lead < kFirstTwoByteLead) return 0;
  if (lead < kFirstThreeByteLead) return continues(1) ? 2 : 0;
  if (lead < kFirstFourByteLead) {
    const bool second = lead == kFirstThreeByteLead ? continues(1, 0xA0)
                        : lead == kSurrogateLead    ? continues(1, kFirstContinuation, 0x9F)
                                                    : continues(1);
    return second && continues(2) ? 3 : 0;
  }
  if (lead > kLastLead) return 0;
  const bool second = lead == kFirstFourByteLead ? continues(1, 0x90)
                      : lead == kLastLead        ? continues(1, kFirstContinuation, 0x8F)
                                                 : continues(1);
  return second && continues(2) && continues(3) ? 4 : 0;
}

// The bytes of the sequence a lead byte begins, by the lead alone, or 0
// when it begins none.
size_t LeadLength(unsigned char lead) {
  if (lead < kFirstContinuation) return 1;
  if (lead < kFirstTwoByteLead) return 0;
  if (lead < kFirstThreeByteLead) return 2;
  if (lead < kFirstFourByteLead) return 3;
  return lead <= kLastLead ? 4 : 0;
}

// The code point of the `length`-byte sequence at `at`.
uint32_t DecodeAt(std::string_view text, size_t at, size_t length) {
  static constexpr uint8_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  constexpr uint8_t kContinuationBits = 0x3F;
  constexpr int kBitsPerContinuation = 6;
  uint32_t code = static_cast<uint8_t>(text[at]) & kLeadMask[length];
  for (size_t i = 1; i < length; ++i) {
    code = code << kBitsPerContinuation | (static_cast<uint8_t>(text[at + i]) & kContinuationBits);
  }
  return code;
}

}  // namespace

bool IsAscii(std::string_view text) { return byte_words::NextNonAscii(text, 0) == text.size(); }

size_t FindInvalidUtf8(std::string_view text) {
  // Runs of ASCII, most of nearly every text, are passed over a word at a time.
  for (size_t at = byte_words::NextNonAscii(text, 0); at < text.size();
       at = byte_words::NextNonAscii(text, at)) {
    const size_t length = SequenceLength(text, at);
    if (length == 0) return at;
    at += length;
  }
  return std::string_view::npos;
}

size_t Utf8Length(unsigned char lead) {
  const size_t length = LeadLength(lead);
  return length == 0 ? 1 : length;
}

std::string NameCharacterAt(std::string_view text, size_t at) {
  // By the lead alone, as a message may name a character of text that is
  // not well formed.
  size_t length = LeadLength(static_cast<unsigned char>(text[at]));
  if (length == 0 || at + length > text.size()) length = 1;
  const uint32_t value = DecodeAt(text, at, length);
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(value));
  if (value < kFirstPrintable || value == kDelete) return code;
  return std::string(code) + " '" + std::string(text.substr(at, length)) + "'";
}

}  // namespace vokadic::encoding

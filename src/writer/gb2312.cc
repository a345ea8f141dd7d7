/*
 * Validates UTF-8, names single characters for messages and converts text to GB2312 through iconv
 * where that header exists. FindInvalidUtf8 is meant to run first, because Encode and
 * NameCharacterAt expect well-formed input. An encoder keeps one converter for its lifetime and
 * resets it before each conversion, so one failed text does not affect the next.
 */
#include "writer/gb2312.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#if __has_include(<iconv.h>)
#include <iconv.h>
#define VOKADIC_HAVE_ICONV 1
#else
#define VOKADIC_HAVE_ICONV 0
#endif

namespace vokadic::writer {
namespace {

constexpr uint8_t kFirstNonAscii = 0x80;

// Bytes of the sequence a UTF-8 lead byte begins, or 0 if it begins none.
size_t SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could begin only overlong forms, which is why the overlong test in
  // FindInvalidUtf8 has no two-byte case. Leads above 0xF4 would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The mask strips the length bits from the lead byte, and each following byte adds six bits. E2 82
// AC gives 0x2, then 0x82, then 0x20AC. The caller makes sure that all `length` bytes are there.
uint32_t DecodeAt(std::string_view text, size_t at, size_t length) {
  static constexpr uint8_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  uint32_t code = static_cast<uint8_t>(text[at]) & kLeadMask[length];
  for (size_t i = 1; i < length; ++i) {
    code = code << 6 | (static_cast<uint8_t>(text[at + i]) & 0x3F);
  }
  return code;
}

}  // namespace

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<uint8_t>(c) < kFirstNonAscii; });
}

size_t FindInvalidUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = SequenceLength(static_cast<uint8_t>(text[at]));
    // The second test catches a sequence cut off by the end of the text, before its missing bytes
    // are read.
    if (length == 0 || at + length > text.size()) return at;
    for (size_t i = 1; i < length; ++i) {
      if ((static_cast<uint8_t>(text[at + i]) & 0xC0) != 0x80) return at;
    }
    const uint32_t code = DecodeAt(text, at, length);
    // Overlong forms, surrogates and values past U+10FFFF.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return at;
    at += length;
  }
  return std::string_view::npos;
}

std::string NameCharacterAt(std::string_view text, size_t at) {
  size_t length = SequenceLength(static_cast<uint8_t>(text[at]));
  // Falls back to one byte, so that a broken or cut sequence is not read past the end. `at` itself
  // must lie inside the text.
  if (length == 0 || at + length > text.size()) length = 1;
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(DecodeAt(text, at, length)));
  const uint32_t value = DecodeAt(text, at, length);
  // Control characters are named by code alone.
  if (value < 0x20 || value == 0x7F) return code;
  return std::string(code) + " '" + std::string(text.substr(at, length)) + "'";
}

#if VOKADIC_HAVE_ICONV

Gb2312Encoder::Gb2312Encoder() {
  const iconv_t converter = iconv_open("GB2312", "UTF-8");
  // iconv_open reports failure as -1 rather than null; storing null gives the other methods one
  // value to test.
  converter_ = converter == reinterpret_cast<iconv_t>(-1) ? nullptr : converter;
}

Gb2312Encoder::~Gb2312Encoder() {
  if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
}

bool Gb2312Encoder::available() const { return converter_ != nullptr; }

bool Gb2312Encoder::Encode(std::string_view utf8, std::string* gb2312, std::string* why) {
  gb2312->clear();
  if (converter_ == nullptr) {
    *why = "this system has no UTF-8 to GB2312 converter";
    return false;
  }
  // This also takes the empty text, so the buffer below has at least one byte.
  if (IsAscii(utf8)) {
    gb2312->assign(utf8);
    return true;
  }
  const auto converter = static_cast<iconv_t>(converter_);
  // Puts the converter back in its initial state, which a conversion that stopped midway may have
  // left.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  // GB2312 never needs more bytes than UTF-8 for the same text.
  std::string out(utf8.size(), '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* to = out.data();
  size_t toLeft = out.size();
  while (inLeft > 0) {
    // iconv moves `in` and lowers `inLeft` as it goes and stops at the character it cannot
    // convert, so the bytes consumed give that character's offset.
    if (iconv(converter, &in, &inLeft, &to, &toLeft) != static_cast<size_t>(-1)) break;
    const size_t at = utf8.size() - inLeft;
    if (errno == EILSEQ || errno == EINVAL) {
      *why = "character " + NameCharacterAt(utf8, at) + " has no GB2312 form";
    } else {
      *why = "cannot convert to GB2312 (character " + NameCharacterAt(utf8, at) + ")";
    }
    return false;
  }
  // Cuts the unused tail: "中a" is 4 bytes in UTF-8 and 3 in GB2312, so toLeft is 1 and 3 bytes
  // remain.
  out.resize(out.size() - toLeft);
  *gb2312 = std::move(out);
  return true;
}

#else  // No iconv: the writer still builds, and says why it cannot convert.

Gb2312Encoder::Gb2312Encoder() : converter_(nullptr) {}
Gb2312Encoder::~Gb2312Encoder() = default;
bool Gb2312Encoder::available() const { return false; }
// Refuses ASCII text as well, in line with available() being false.
bool Gb2312Encoder::Encode(std::string_view, std::string* gb2312, std::string* why) {
  gb2312->clear();
  *why = "this build has no UTF-8 to GB2312 converter (iconv)";
  return false;
}

#endif

}  // namespace vokadic::writer

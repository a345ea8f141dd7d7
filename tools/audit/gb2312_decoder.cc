#include "audit/gb2312_decoder.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "audit/byte_words.h"

#include "writer/gb2312.h"

namespace vokadic::audit {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
// Row and cell bytes of a GB2312 double-byte character.
constexpr uint8_t kFirstRowByte = 0xA1;
constexpr uint8_t kLastRowByte = 0xFE;
// A UTF-8 character takes at most 3 bytes for one GB2312 byte pair, and
// 1 for an ASCII byte: never more than twice the input, plus slack.
constexpr size_t kGrowth = 2;

// GB2312 holds ASCII as it is, one byte below 0x80 for each character, and
// no byte of a double-byte character is below 0x80, so a run of ASCII may
// be copied rather than converted without changing a byte of the result;
// in answers two bytes in three are ASCII (English phrases, pinyin,
// punctuation). Copying runs of this many bytes or more made the answers
// of a load test convert fastest: longer runs are rarer, and each run
// copied costs a call to iconv for what lies before it.
constexpr size_t kCopiedRunBytes = 4;

bool IsRowByte(uint8_t byte) { return byte >= kFirstRowByte && byte <= kLastRowByte; }

// Converts `gb2312` with `converter` to `*to`, of `*toLeft` bytes, moving
// both on; false with `*badAt` at the first byte it could not convert.
bool Convert(iconv_t converter, std::string_view gb2312, char** to, size_t* toLeft, size_t* badAt) {
  char* in = const_cast<char*>(gb2312.data());
  size_t inLeft = gb2312.size();
  if (iconv(converter, &in, &inLeft, to, toLeft) == static_cast<size_t>(-1) || inLeft != 0) {
    *badAt = gb2312.size() - inLeft;
    return false;
  }
  return true;
}

}  // namespace

Gb2312Decoder::Gb2312Decoder() {
  const iconv_t converter = iconv_open("UTF-8", "GB2312");
  converter_ = converter == reinterpret_cast<iconv_t>(-1) ? nullptr : converter;
}

Gb2312Decoder::~Gb2312Decoder() {
  if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
}

bool Gb2312Decoder::Decode(std::string_view gb2312, std::string* utf8, size_t* badAt) {
  utf8->clear();
  *badAt = 0;
  if (converter_ == nullptr) return false;
  if (writer::IsAscii(gb2312)) {
    utf8->assign(gb2312);
    return true;
  }
  const auto converter = static_cast<iconv_t>(converter_);
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  utf8->resize(gb2312.size() * kGrowth + 4);
  char* to = utf8->data();
  size_t toLeft = utf8->size();
  // What lies before each long run of ASCII is converted, the run copied.
  size_t converted = 0;  // bytes of `gb2312` written out
  for (size_t at = 0; at < gb2312.size();) {
    const size_t ascii = byte_words::NextAscii(gb2312, at);
    const size_t asciiEnd = byte_words::NextNonAscii(gb2312, ascii);
    at = asciiEnd;
    if (asciiEnd - ascii < kCopiedRunBytes && asciiEnd != gb2312.size()) continue;
    size_t bad = 0;
    if (!Convert(converter, gb2312.substr(converted, ascii - converted), &to, &toLeft, &bad)) {
      *badAt = converted + bad;
      utf8->clear();
      return false;
    }
    const size_t run = asciiEnd - ascii;
    if (run > toLeft) {  // cannot be, by kGrowth; never written past
      *badAt = ascii;
      utf8->clear();
      return false;
    }
    std::memcpy(to, gb2312.data() + ascii, run);
    to += run;
    toLeft -= run;
    converted = asciiEnd;
  }
  utf8->resize(utf8->size() - toLeft);
  return true;
}

std::string Gb2312Decoder::DecodeLeniently(std::string_view gb2312) {
  std::string result, piece;
  size_t badAt = 0;
  while (!gb2312.empty()) {
    if (Decode(gb2312, &piece, &badAt)) {
      // Sound text, as nearly every answer is, converts in one go.
      if (result.empty()) return piece;
      result += piece;
      break;
    }
    // Keep what converted before the bad byte, then step over it: over a
    // whole pair when it looks like one, so its second byte is not read as
    // the start of another character.
    std::string good;
    size_t ignored = 0;
    Decode(gb2312.substr(0, badAt), &good, &ignored);
    result += good;
    result += kReplacement;
    size_t skip = 1;
    if (badAt + 1 < gb2312.size() && IsRowByte(static_cast<uint8_t>(gb2312[badAt])) &&
        IsRowByte(static_cast<uint8_t>(gb2312[badAt + 1]))) {
      skip = 2;
    }
    if (converter_ == nullptr) skip = gb2312.size() - badAt;
    gb2312.remove_prefix(badAt + skip);
  }
  return result;
}

}  // namespace vokadic::audit

#include "encoding/gb2312_decoder.h"

#include <cstdint>
#include <cstring>

#include "encoding/byte_words.h"
#include "encoding/gb2312.h"
#include "encoding/utf8.h"

namespace vokadic::encoding {
namespace {

// A UTF-8 character takes at most 3 bytes for one GB2312 byte pair, and
// 1 for an ASCII byte: never more than twice the input, plus slack.
constexpr size_t kGrowth = 2;
constexpr size_t kSlack = 4;

// GB2312 holds ASCII as it is, one byte below 0x80 for each character, and
// no byte of a double-byte character is below 0x80, so a run of ASCII may
// be copied rather than converted without changing a byte of the result;
// in answers two bytes in three are ASCII (English phrases, pinyin,
// punctuation). Copying runs of this many bytes or more made the answers
// of a load test convert fastest: longer runs are rarer, and each run
// copied costs a call to iconv for what lies before it.
constexpr size_t kCopiedRunBytes = 4;

}  // namespace

bool Gb2312Decoder::Decode(std::string_view gb2312, std::string* utf8, size_t* badAt) {
  utf8->clear();
  *badAt = 0;
  if (!converter_.available()) return false;
  if (IsAscii(gb2312)) {
    utf8->assign(gb2312);
    return true;
  }
  converter_.Reset();
  utf8->resize(gb2312.size() * kGrowth + kSlack);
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
    int error = 0;
    if (!converter_.Convert(gb2312.substr(converted, ascii - converted), &to, &toLeft, &bad, &error)) {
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
      skip = kPairBytes;
    }
    if (!converter_.available()) skip = gb2312.size() - badAt;
    gb2312.remove_prefix(badAt + skip);
  }
  return result;
}

}  // namespace vokadic::encoding

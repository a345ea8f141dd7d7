// GB2312 to UTF-8 by a table of every byte pair, for callers that decode
// many short texts (a dictionary's headwords): a lookup a pair costs less
// than a call to iconv a text. The table is made once by Gb2312Decoder, so
// the two agree byte for byte.
#ifndef VOKADIC_ENCODING_GB2312_TABLE_H_
#define VOKADIC_ENCODING_GB2312_TABLE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "encoding/gb2312.h"

namespace vokadic::encoding {

class Gb2312Table {
 public:
  // How a caller shows one decoded character (or, without a converter, a
  // whole text): its UTF-8 in, what to show out, kept to the first
  // kMostUtf8Bytes bytes for a character.
  using Shown = std::string (*)(std::string_view utf8);

  // `shown` may be nullptr: characters as the converter gives them.
  explicit Gb2312Table(Shown shown = nullptr);

  // Appends `gb2312` to `out` in UTF-8 as `shown` of
  // Gb2312Decoder::DecodeLeniently gives it: ASCII as it is, U+FFFD for a
  // pair (or a lone byte) that is not GB2312.
  void Append(std::string_view gb2312, std::string* out) const;

  static constexpr size_t kMostUtf8Bytes = 4;

 private:
  struct Entry {
    uint8_t length = 0;  // 0: not converted
    char bytes[kMostUtf8Bytes] = {};
  };

  static size_t Index(unsigned char row, unsigned char cell) {
    return (row - kFirstRowByte) * size_t{kRowCount} + (cell - kFirstRowByte);
  }

  Shown shown_;
  bool available_ = false;
  Entry table_[kRowCount * kRowCount];
};

}  // namespace vokadic::encoding

#endif  // VOKADIC_ENCODING_GB2312_TABLE_H_

#include "encoding/gb2312_table.h"

#include <algorithm>

#include "encoding/byte_words.h"
#include "encoding/gb2312_decoder.h"
#include "encoding/utf8.h"

namespace vokadic::encoding {

Gb2312Table::Gb2312Table(Shown shown) : shown_(shown) {
  Gb2312Decoder decoder;
  available_ = decoder.available();
  // Every pair converted once, a row at a time.
  for (unsigned row = kFirstRowByte; row <= kLastRowByte && available_; ++row) {
    std::string pairs;
    for (unsigned cell = kFirstRowByte; cell <= kLastRowByte; ++cell) {
      pairs += static_cast<char>(row);
      pairs += static_cast<char>(cell);
    }
    // Past a pair that does not convert, go on with the next.
    for (size_t from = 0; from < pairs.size();) {
      std::string utf8;
      size_t badAt = 0;
      const bool whole = decoder.Decode(std::string_view(pairs).substr(from), &utf8, &badAt);
      const size_t converted = whole ? pairs.size() - from : badAt - badAt % kPairBytes;
      if (!whole) decoder.Decode(std::string_view(pairs).substr(from, converted), &utf8, &badAt);
      // One character for each pair, in order.
      size_t at = 0;
      for (size_t pair = from; pair < from + converted; pair += kPairBytes) {
        const size_t length = Utf8Length(static_cast<unsigned char>(utf8[at]));
        const std::string_view character = std::string_view(utf8).substr(at, length);
        const std::string made = shown_ != nullptr ? shown_(character) : std::string(character);
        Entry& entry = table_[Index(static_cast<unsigned char>(pairs[pair]),
                                    static_cast<unsigned char>(pairs[pair + 1]))];
        entry.length = static_cast<uint8_t>(std::min(made.size(), kMostUtf8Bytes));
        std::copy_n(made.begin(), entry.length, entry.bytes);
        at += length;
      }
      from += converted + (whole ? 0 : kPairBytes);
    }
  }
}

void Gb2312Table::Append(std::string_view gb2312, std::string* out) const {
  if (!available_) {
    const std::string decoded = Gb2312Decoder().DecodeLeniently(gb2312);
    *out += shown_ != nullptr ? shown_(decoded) : decoded;
    return;
  }
  for (size_t i = 0; i < gb2312.size();) {
    const auto byte = static_cast<unsigned char>(gb2312[i]);
    if (byte_words::IsAscii(byte)) {
      *out += static_cast<char>(byte);
      ++i;
      continue;
    }
    const auto next = i + 1 < gb2312.size() ? static_cast<unsigned char>(gb2312[i + 1]) : 0;
    const bool pair = i + 1 < gb2312.size() && IsRowByte(byte) && IsRowByte(next);
    const Entry* entry = pair ? &table_[Index(byte, next)] : nullptr;
    if (entry != nullptr && entry->length > 0) {
      out->append(entry->bytes, entry->length);
    } else {
      *out += kReplacement;
    }
    i += pair ? kPairBytes : 1;
  }
}

}  // namespace vokadic::encoding

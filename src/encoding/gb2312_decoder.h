// GB2312 bytes, as the data files and the engine's answers hold them, to
// UTF-8 for people and programs.
#ifndef VOKADIC_ENCODING_GB2312_DECODER_H_
#define VOKADIC_ENCODING_GB2312_DECODER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "encoding/converter.h"

namespace vokadic::encoding {

// Converts with the C library's iconv ("GB2312" to "UTF-8"). One decoder
// serves any number of texts, from one thread at a time.
class Gb2312Decoder {
 public:
  Gb2312Decoder() : converter_("UTF-8", "GB2312") {}

  // False when this system has no GB2312 to UTF-8 converter.
  bool available() const { return converter_.available(); }

  // Converts all of `gb2312`, or returns false with `badAt` set to the
  // offset of the first byte that begins no GB2312 character.
  bool Decode(std::string_view gb2312, std::string* utf8, size_t* badAt);

  // Converts `gb2312`, putting U+FFFD in place of every byte (or byte pair)
  // that is not GB2312, so that damaged data still shows.
  std::string DecodeLeniently(std::string_view gb2312);

 private:
  Converter converter_;
};

}  // namespace vokadic::encoding

#endif  // VOKADIC_ENCODING_GB2312_DECODER_H_

// UTF-8 text to the GB2312 bytes the data files and the engine take.
#ifndef VOKADIC_ENCODING_GB2312_ENCODER_H_
#define VOKADIC_ENCODING_GB2312_ENCODER_H_

#include <string>
#include <string_view>

#include "encoding/converter.h"

namespace vokadic::encoding {

// Converts with the C library's iconv ("UTF-8" to "GB2312"). One encoder
// serves any number of texts, from one thread at a time.
class Gb2312Encoder {
 public:
  Gb2312Encoder() : converter_("GB2312", "UTF-8") {}

  // False when this system has no UTF-8 to GB2312 converter.
  bool available() const { return converter_.available(); }

  // Converts valid UTF-8 `utf8` into `gb2312`. A character with no GB2312
  // form gives false, `why` naming it.
  bool Encode(std::string_view utf8, std::string* gb2312, std::string* why);

 private:
  Converter converter_;
};

}  // namespace vokadic::encoding

#endif  // VOKADIC_ENCODING_GB2312_ENCODER_H_

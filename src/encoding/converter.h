// One conversion between two character sets by the C library's iconv,
// opened once and used for any number of texts. A system without iconv
// (the Windows cross-build) gets a converter that is never available.
#ifndef VOKADIC_ENCODING_CONVERTER_H_
#define VOKADIC_ENCODING_CONVERTER_H_

#include <cstddef>
#include <string_view>

namespace vokadic::encoding {

class Converter {
 public:
  // Names as iconv_open takes them ("UTF-8", "GB2312").
  Converter(const char* to, const char* from);
  ~Converter();
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // False when this system has no such converter.
  bool available() const { return handle_ != nullptr; }

  // Forgets what the last text left in the converter's state.
  void Reset();

  // Converts all of `in` into the `*outLeft` bytes at `*out`, moving both
  // on. False, with `*stoppedAt` the offset in `in` of the first byte not
  // converted and `*error` iconv's reason (an errno value), when it could
  // not convert it all; what came before is written.
  bool Convert(std::string_view in, char** out, size_t* outLeft, size_t* stoppedAt, int* error);

 private:
  void* handle_ = nullptr;
};

}  // namespace vokadic::encoding

#endif  // VOKADIC_ENCODING_CONVERTER_H_

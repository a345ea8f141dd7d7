// GB2312 bytes, as the data files and the engine's answers hold them, to
// UTF-8 for people and programs. The other direction is the compiler's
// writer::Gb2312Encoder.
#ifndef VOKADIC_TOOLS_AUDIT_GB2312_DECODER_H_
#define VOKADIC_TOOLS_AUDIT_GB2312_DECODER_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vokadic::audit {

// Converts with the C library's iconv ("GB2312" to "UTF-8"). One converter
// serves any number of texts.
class Gb2312Decoder {
 public:
  Gb2312Decoder();
  ~Gb2312Decoder();
  Gb2312Decoder(const Gb2312Decoder&) = delete;
  Gb2312Decoder& operator=(const Gb2312Decoder&) = delete;

  // False when this system has no GB2312 to UTF-8 converter.
  bool available() const { return converter_ != nullptr; }

  // Converts all of `gb2312`, or returns false with `badAt` set to the
  // offset of the first byte that begins no GB2312 character.
  bool Decode(std::string_view gb2312, std::string* utf8, size_t* badAt);

  // Converts `gb2312`, putting U+FFFD in place of every byte (or byte pair)
  // that is not GB2312, so that damaged data still shows.
  std::string DecodeLeniently(std::string_view gb2312);

 private:
  void* converter_;
};

}  // namespace vokadic::audit

#endif  // VOKADIC_TOOLS_AUDIT_GB2312_DECODER_H_

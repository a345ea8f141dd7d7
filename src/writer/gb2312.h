// UTF-8 source text to the GB2312 bytes the data files hold.
#ifndef VOKADIC_WRITER_GB2312_H_
#define VOKADIC_WRITER_GB2312_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vokadic::writer {

// The offset of the first byte of `text` that does not belong to a
// well-formed UTF-8 sequence, or npos.
size_t FindInvalidUtf8(std::string_view text);

// True when every byte of `text` is ASCII: such text is the same in UTF-8
// and GB2312, so it needs no converter either way.
bool IsAscii(std::string_view text);

// The character whose UTF-8 sequence begins at byte `at` of valid UTF-8
// `text`, named for a message: U+20AC '€'.
std::string NameCharacterAt(std::string_view text, size_t at);

// Converts with the C library's iconv ("UTF-8" to "GB2312"). One converter
// serves any number of texts.
class Gb2312Encoder {
 public:
  Gb2312Encoder();
  ~Gb2312Encoder();
  Gb2312Encoder(const Gb2312Encoder&) = delete;
  Gb2312Encoder& operator=(const Gb2312Encoder&) = delete;

  // False when this system has no UTF-8 to GB2312 converter.
  bool available() const;

  // Converts valid UTF-8 `utf8` into `gb2312`. A character with no GB2312
  // form gives false, `why` naming it.
  bool Encode(std::string_view utf8, std::string* gb2312, std::string* why);

 private:
  void* converter_;
};

}  // namespace vokadic::writer

#endif  // VOKADIC_WRITER_GB2312_H_

// Checking UTF-8 text: whether it is well formed, where it stops being so,
// and what a character is called in a message.
#ifndef VOKADIC_ENCODING_UTF8_H_
#define VOKADIC_ENCODING_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vokadic::encoding {

// True when every byte of `text` is ASCII: such text is the same in UTF-8
// and GB2312, so it needs no converter either way.
bool IsAscii(std::string_view text);

// The offset of the first byte of `text` that does not begin a
// well-formed UTF-8 sequence (overlong forms, surrogates and values past
// U+10FFFF are not), or npos.
size_t FindInvalidUtf8(std::string_view text);

// True when all of `text` is well-formed UTF-8.
inline bool IsUtf8(std::string_view text) { return FindInvalidUtf8(text) == std::string_view::npos; }

// The number of bytes of the UTF-8 sequence that `lead` begins in
// well-formed text (1 for ASCII and for a byte that begins none).
size_t Utf8Length(unsigned char lead);

// The character whose UTF-8 sequence begins at byte `at` of `text`, named
// for a message: U+20AC '€'; a control character by its code alone.
std::string NameCharacterAt(std::string_view text, size_t at);

}  // namespace vokadic::encoding

#endif  // VOKADIC_ENCODING_UTF8_H_

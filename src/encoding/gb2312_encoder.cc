#include "encoding/gb2312_encoder.h"

#include <cerrno>
#include <utility>

#include "encoding/utf8.h"

namespace vokadic::encoding {

bool Gb2312Encoder::Encode(std::string_view utf8, std::string* gb2312, std::string* why) {
  gb2312->clear();
  if (!converter_.available()) {
    *why = "this system has no UTF-8 to GB2312 converter";
    return false;
  }
  if (IsAscii(utf8)) {
    gb2312->assign(utf8);
    return true;
  }
  converter_.Reset();
  // GB2312 never needs more bytes than UTF-8 for the same text.
  std::string out(utf8.size(), '\0');
  char* to = out.data();
  size_t toLeft = out.size();
  size_t at = 0;
  int error = 0;
  if (!converter_.Convert(utf8, &to, &toLeft, &at, &error)) {
    if (error == EILSEQ || error == EINVAL) {
      *why = "character " + NameCharacterAt(utf8, at) + " has no GB2312 form";
    } else {
      *why = "cannot convert to GB2312 (character " + NameCharacterAt(utf8, at) + ")";
    }
    return false;
  }
  out.resize(out.size() - toLeft);
  *gb2312 = std::move(out);
  return true;
}

}  // namespace vokadic::encoding

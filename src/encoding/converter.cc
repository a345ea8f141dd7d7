#include "encoding/converter.h"

#include <cerrno>

#if __has_include(<iconv.h>)
#include <iconv.h>
#define VOKADIC_HAVE_ICONV 1
#else
#define VOKADIC_HAVE_ICONV 0
#endif

namespace vokadic::encoding {

#if VOKADIC_HAVE_ICONV

Converter::Converter(const char* to, const char* from) {
  const iconv_t handle = iconv_open(to, from);
  handle_ = handle == reinterpret_cast<iconv_t>(-1) ? nullptr : handle;
}

Converter::~Converter() {
  if (handle_ != nullptr) iconv_close(static_cast<iconv_t>(handle_));
}

void Converter::Reset() {
  if (handle_ != nullptr) iconv(static_cast<iconv_t>(handle_), nullptr, nullptr, nullptr, nullptr);
}

bool Converter::Convert(std::string_view in, char** out, size_t* outLeft, size_t* stoppedAt, int* error) {
  *stoppedAt = 0;
  if (handle_ == nullptr) {
    *error = ENOSYS;
    return false;
  }
  // iconv does not write through its input pointer.
  char* from = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  const bool whole = iconv(static_cast<iconv_t>(handle_), &from, &inLeft, out, outLeft) !=
                         static_cast<size_t>(-1) &&
                     inLeft == 0;
  *error = whole ? 0 : errno;
  *stoppedAt = in.size() - inLeft;
  return whole;
}

#else  // No iconv: nothing converts, and callers say why.

Converter::Converter(const char*, const char*) {}
Converter::~Converter() = default;
void Converter::Reset() {}
bool Converter::Convert(std::string_view, char**, size_t*, size_t* stoppedAt, int* error) {
  *stoppedAt = 0;
  *error = ENOSYS;
  return false;
}

#endif

}  // namespace vokadic::encoding

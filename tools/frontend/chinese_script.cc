#include "frontend/chinese_script.h"

#include <opencc.h>

#include <memory>

namespace vokadic::frontend {
namespace {

// What opencc_open returns on failure.
const opencc_t kNoConverter = reinterpret_cast<opencc_t>(-1);

}  // namespace

TraditionalToSimplified::~TraditionalToSimplified() {
  if (converter_ != nullptr) opencc_close(static_cast<opencc_t>(converter_));
}

bool TraditionalToSimplified::Convert(std::string_view text, std::string* simplified,
                                      std::string* error) {
  std::call_once(once_, [this] {
    const opencc_t converter = opencc_open(OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP);
    if (converter == kNoConverter) {
      error_ = std::string("cannot load OpenCC's ") + OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP + ": " +
               opencc_error();
    } else {
      converter_ = converter;
    }
  });
  if (converter_ == nullptr) {
    *error = error_;
    return false;
  }
  std::lock_guard<std::mutex> hold(lock_);
  const std::unique_ptr<char, decltype(&opencc_convert_utf8_free)> out(
      opencc_convert_utf8(static_cast<opencc_t>(converter_), text.data(), text.size()),
      &opencc_convert_utf8_free);
  if (out == nullptr) {
    *error = std::string("OpenCC cannot convert the text: ") + opencc_error();
    return false;
  }
  simplified->assign(out.get());
  return true;
}

}  // namespace vokadic::frontend

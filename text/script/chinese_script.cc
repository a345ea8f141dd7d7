#include "text/script/chinese_script.h"

#include <opencc.h>

#include <memory>

namespace vokadic::text {
namespace {

// What opencc_open returns on failure.
const opencc_t kNoConverter = reinterpret_cast<opencc_t>(-1);

}  // namespace

// OpenCC is loaded with the first conversion, not linked: most runs never
// meet a Traditional character, and linking it cost every start of the
// host the loading of OpenCC and its trie library.
struct TraditionalToSimplified::OpenCc {
  decltype(&opencc_open) open = nullptr;
  decltype(&opencc_close) close = nullptr;
  decltype(&opencc_convert_utf8) convert = nullptr;
  decltype(&opencc_convert_utf8_free) free = nullptr;
  decltype(&opencc_error) error = nullptr;

  bool Load(SharedLibrary* library, std::string* why) {
    if (!library->Load(VOKADIC_FRONTEND_OPENCC_LIBRARY, why)) return false;
    if (library->Find("opencc_open", &open) && library->Find("opencc_close", &close) &&
        library->Find("opencc_convert_utf8", &convert) &&
        library->Find("opencc_convert_utf8_free", &free) && library->Find("opencc_error", &error)) {
      return true;
    }
    *why = std::string(VOKADIC_FRONTEND_OPENCC_LIBRARY) + " lacks the functions of OpenCC's C API";
    return false;
  }
};

TraditionalToSimplified::TraditionalToSimplified() = default;

TraditionalToSimplified::~TraditionalToSimplified() {
  if (converter_ != nullptr) opencc_->close(static_cast<opencc_t>(converter_));
}

bool TraditionalToSimplified::Convert(std::string_view text, std::string* simplified,
                                      std::string* error) {
  std::call_once(once_, [this] {
    auto opencc = std::make_unique<OpenCc>();
    std::string why;
    if (!opencc->Load(&library_, &why)) {
      error_ = "cannot load OpenCC: " + why;
      return;
    }
    const opencc_t converter = opencc->open(OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP);
    if (converter == kNoConverter) {
      error_ = std::string("cannot load OpenCC's ") + OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP + ": " +
               opencc->error();
    } else {
      converter_ = converter;
      opencc_ = std::move(opencc);
    }
  });
  if (converter_ == nullptr) {
    *error = error_;
    return false;
  }
  std::lock_guard<std::mutex> hold(lock_);
  char* const converted =
      opencc_->convert(static_cast<opencc_t>(converter_), text.data(), text.size());
  const auto release = [this](char* out) { opencc_->free(out); };
  const std::unique_ptr<char, decltype(release)> out(converted, release);
  if (out == nullptr) {
    *error = std::string("OpenCC cannot convert the text: ") + opencc_->error();
    return false;
  }
  simplified->assign(out.get());
  return true;
}

}  // namespace vokadic::text

// Traditional Chinese to Simplified, as the dictionaries hold it, with
// OpenCC's standard t2s configuration.
#ifndef VOKADIC_TOOLS_FRONTEND_CHINESE_SCRIPT_H_
#define VOKADIC_TOOLS_FRONTEND_CHINESE_SCRIPT_H_

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "text/engine/host_system.h"

namespace vokadic::text {

class TraditionalToSimplified {
 public:
  TraditionalToSimplified();
  ~TraditionalToSimplified();
  TraditionalToSimplified(const TraditionalToSimplified&) = delete;
  TraditionalToSimplified& operator=(const TraditionalToSimplified&) = delete;

  // The Simplified form of UTF-8 `text` (text that is Simplified already
  // comes back as it is). False with `error` when OpenCC or its t2s
  // configuration cannot be loaded; both are loaded on the first call.
  bool Convert(std::string_view text, std::string* simplified, std::string* error);

 private:
  struct OpenCc;  // the functions of the loaded library

  std::once_flag once_;
  SharedLibrary library_;
  std::unique_ptr<OpenCc> opencc_;
  void* converter_ = nullptr;  // opencc_t
  std::string error_;
  std::mutex lock_;  // one conversion at a time on one converter
};

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_CHINESE_SCRIPT_H_

// One request to the engine as the Windows programs make it: the flags
// and mode the options stand for, and a phrase that the sentence reads
// literally given up for its first word, as the Linux host does. Browses
// reuse the engine's word list, as the Linux host's do.
#ifndef VOKADIC_TOOLS_WINDOWS_ENGINE_REQUEST_H_
#define VOKADIC_TOOLS_WINDOWS_ENGINE_REQUEST_H_

#include <cstdint>
#include <string>

#include "text/engine/request_kind.h"
#include "windows/engine_module.h"

namespace vokadic::windows {

// The front end's request kinds, shared with the Linux host.
using text::Mode;
using text::Options;

struct EngineAnswer {
  int32_t result = 0;
  bool found = false;
  std::string answer;  // GB2312, the engine's "\r\n" line breaks kept
};

// The longest source the engine reads.
inline constexpr size_t kMaxSourceBytes = 255;

uint32_t RequestFlags(Mode mode, const Options& options);

// The engine's answer to GB2312 `source` (at most kMaxSourceBytes; longer
// is cut).
EngineAnswer AskEngine(SearchFunction search, Mode mode, const Options& options,
                       const std::string& source);

}  // namespace vokadic::windows

#endif  // VOKADIC_TOOLS_WINDOWS_ENGINE_REQUEST_H_

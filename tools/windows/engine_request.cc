#include "windows/engine_request.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "text/engine/literal_phrases.h"
#include "vokadic.h"

namespace vokadic::windows {
namespace {

// Room for the longest answer of the open dictionary's commonest words
// with their related phrases.
constexpr int32_t kDestinationBytes = 512 * 1024;

// One call; the engine takes a writable source and a destination it
// always terminates within its size.
int32_t Call(SearchFunction search, std::string_view source, int32_t mode, uint32_t flags,
             std::string* answer) {
  char buffer[kMaxSourceBytes + 1] = {};
  std::memcpy(buffer, source.data(), std::min(source.size(), kMaxSourceBytes));
  std::vector<char> destination(static_cast<size_t>(kDestinationBytes), '\0');
  const int32_t result = search(buffer, destination.data(), kDestinationBytes, mode, flags);
  destination.back() = '\0';
  answer->assign(destination.data());
  return result;
}

}  // namespace

uint32_t RequestFlags(Mode mode, const Options& options) {
  return text::RequestFlags(mode, options, VOKADIC_WINDOWS_CALLER_CODE);
}

EngineAnswer AskEngine(SearchFunction search, Mode mode, const Options& options,
                       const std::string& source) {
  const uint32_t flags = RequestFlags(mode, options);
  const int32_t modeValue = text::ModeValue(mode, options);
  const std::string_view seen =
      std::string_view(source).substr(0, std::min(source.size(), kMaxSourceBytes));
  const std::string_view read = seen.substr(0, seen.find('\0'));
  EngineAnswer out;
  out.result = Call(search, read, modeValue, flags, &out.answer);
  out.found = !out.answer.empty() && (mode == Mode::kPage || out.result != 0);
  if (out.found && mode == Mode::kLookup && !options.whole) {
    const auto alone = [&](const std::string& word) {
      std::string answer;
      return Call(search, word, modeValue, flags, &answer) != 0 ? answer : std::string();
    };
    if (text::ReadsLiterally(out.answer, read, alone)) {
      std::string word;
      out.result = Call(search, read.substr(0, read.find(' ')), modeValue, flags, &word);
      if (!word.empty() && out.result != 0) out.answer = std::move(word);
    }
  }
  return out;
}

}  // namespace vokadic::windows

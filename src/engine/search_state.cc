// One SearchWords request on a state: the work buffers, and the choice
// between translating and browsing.
#include <cstring>

#include "browse/browse.h"
#include "engine/engine_state.h"
#include "lookup/buffers.h"
#include "lookup/translate_query.h"
#include "store/settings.h"
#include "vokadic.h"

namespace vokadic {
namespace {

// Longest source text the work buffers take; the rest is not looked at.
constexpr size_t kMaxSourceBytes = kQueryBufferBytes - 1;

int32_t SearchHeld(EngineState& state, char* source, char* destination,
                   int32_t size, int32_t mode, uint32_t flags,
                   RelatedWindow* window) {
  if (source == nullptr || source[0] == '\0') return 0;
  if ((flags & VOKADIC_CALLER_CODE_MASK) != kCallerCode) return 0;
  // A destination without room for even its NUL cannot take an answer.
  if (destination == nullptr || size < 1) return 0;

  const size_t length = strnlen(source, kMaxSourceBytes);
  char context[kContextBufferBytes] = {};
  std::memcpy(context, source, length);

  char firstWord[kQueryBufferBytes] = {};
  const char* space =
      static_cast<const char*>(std::memchr(context, ' ', length));
  std::memcpy(firstWord, context,
              space != nullptr ? size_t(space - context) : length);

  if (mode != VOKADIC_MODE_TRANSLATE)
    return Browse(state, state, firstWord, context, destination, size, mode,
                  flags);

  const int32_t related = (flags & VOKADIC_RELATED_PHRASES) != 0 ? 1 : 0;
  if ((flags & VOKADIC_WHOLE_SOURCE) == 0)
    return TranslateQuery(state, firstWord, context, 0, related, destination,
                          size, window);

  // The whole source is worked on in a buffer of our own, and only the
  // resulting text goes back, so a host's short source is never overrun.
  char query[kQueryBufferBytes] = {};
  std::memcpy(query, context, length);
  const int32_t result =
      TranslateQuery(state, query, context, 1, related, destination, size,
                     window);
  const size_t back = strnlen(query, length);
  std::memcpy(source, query, back);
  source[back] = '\0';
  return result;
}

}  // namespace

int32_t SearchState(EngineState& state, char* source, char* destination,
                    int32_t size, int32_t mode, uint32_t flags,
                    RelatedWindow* window) {
  const uint64_t failures = platform::HeldFileFailures(state.heldFiles);
  const int32_t result =
      SearchHeld(state, source, destination, size, mode, flags, window);
  if (platform::HeldFileFailures(state.heldFiles) == failures) return result;
  // A read found a data file cut short: the records it missed read as
  // zeros, which name other entries, so the answer is dropped whole.
  if (destination != nullptr && size >= 1) destination[0] = '\0';
  return 0;
}

}  // namespace vokadic

// What kind of request a front end makes of the engine: its mode, the
// options that shape it, the mode value and flags word SearchWords takes
// for them. Free of the front end's other parts, so that the Windows
// programs share it.
#ifndef VOKADIC_TEXT_ENGINE_REQUEST_KIND_H_
#define VOKADIC_TEXT_ENGINE_REQUEST_KIND_H_

#include <cstdint>
#include <string>

#include "vokadic.h"

namespace vokadic::text {

enum class Mode {
  kLookup,    // translate request
  kNext,      // neighbour request, the entry after
  kPrevious,  // neighbour request, the entry before
  kPage,      // page request of half-width `half`
};

// Half-widths of a page: the engine reads any mode below 2 as a
// neighbour request; the top keeps a page's answer a few hundred KiB.
inline constexpr int32_t kMinHalf = 2;
inline constexpr int32_t kMaxHalf = 1000;
inline constexpr int32_t kDefaultHalf = 5;

struct Options {
  bool whole = false;      // whole-source flag
  bool related = false;    // related-phrases flag
  bool phrases = false;    // phrase-list flag
  bool translate = false;  // translate-neighbour flag
  int32_t half = kDefaultHalf;
  // A lookup's text before the word, in its sentence: it may begin the
  // phrase the word stands in (of course), and it says whether the word is
  // a verb or a noun there (will last, an upgrade).
  std::string before;
};

// The mode value SearchWords takes: a page's is its half-width.
inline int32_t ModeValue(Mode mode, const Options& options) {
  switch (mode) {
    case Mode::kLookup: return VOKADIC_MODE_TRANSLATE;
    case Mode::kNext: return VOKADIC_MODE_NEXT;
    case Mode::kPrevious: return VOKADIC_MODE_PREVIOUS;
    case Mode::kPage: return options.half;
  }
  return VOKADIC_MODE_TRANSLATE;
}

// The flags word for `mode` and `options`, with the caller's code.
inline uint32_t RequestFlags(Mode mode, const Options& options, uint32_t callerCode) {
  uint32_t flags = callerCode;
  if (options.related) flags |= VOKADIC_RELATED_PHRASES;
  if (mode == Mode::kLookup && options.whole) flags |= VOKADIC_WHOLE_SOURCE;
  if (mode != Mode::kLookup && options.phrases) flags |= VOKADIC_PHRASE_LIST;
  if ((mode == Mode::kNext || mode == Mode::kPrevious) && options.translate) {
    flags |= VOKADIC_TRANSLATE_NEIGHBOUR;
  }
  return flags;
}

// The command's name of a mode: lookup, next, prev, page.
inline const char* ModeName(Mode mode) {
  switch (mode) {
    case Mode::kLookup: return "lookup";
    case Mode::kNext: return "next";
    case Mode::kPrevious: return "prev";
    case Mode::kPage: return "page";
  }
  return "";
}

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_ENGINE_REQUEST_KIND_H_

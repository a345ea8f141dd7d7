// One request of the host: UTF-8 text in, the engine's GB2312 answer out
// as UTF-8, with suggestions when a lookup finds nothing.
#ifndef VOKADIC_TOOLS_FRONTEND_REQUEST_H_
#define VOKADIC_TOOLS_FRONTEND_REQUEST_H_

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/chinese_script.h"
#include "frontend/engine_library.h"
#include "frontend/headword_index.h"
#include "frontend/phonetic.h"
#include "audit/gb2312_decoder.h"
#include "writer/gb2312.h"

namespace vokadic::frontend {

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
};

struct Reply {
  std::string request;  // the text as given, UTF-8
  Mode mode = Mode::kLookup;
  Options options;
  uint32_t flags = 0;   // the flags word passed
  // Set when the request could not be made (text with no GB2312 form, too
  // long, not UTF-8); nothing else is then meaningful.
  std::string error;
  int32_t result = 0;   // what SearchWords returned
  bool found = false;   // the answer holds something
  std::string answer;   // UTF-8, lines ending in "\n"
  // When a lookup found nothing: the nearest headwords (see Suggest), to
  // the first word of the text, or to all of it with the whole-source
  // flag.
  std::vector<std::string> suggestions;
  // The text looked up instead of `request`, when that had no GB2312 form
  // or found nothing and a folded form did: Traditional characters made
  // Simplified, full-width and accented Latin letters folded, or the first
  // word read otherwise (OtherReadings). `conversion` says which of those
  // were done.
  std::string readAs;
  std::string conversion;
  // Which engine of the stack answered (0 for a single dictionary).
  size_t dictionary = 0;
  // The transcription at the head of a word answer, shown in `answer` as
  // IPA (see RenderPhonetic); empty when there is none.
  Phonetic phonetic;
};

// The longest source the engine takes, its NUL not counted.
inline constexpr size_t kMaxSourceBytes = 255;

class Session {
 public:
  // `headwords`, which may be null (no suggestions), is read on the first
  // miss and must outlive the session.
  Session(SearchFunction search, LazyHeadwordIndex* headwords);
  // A stack of engines: each request goes to them in order and the first
  // that finds something answers (a miss is the last one's).
  Session(std::vector<SearchFunction> searches, LazyHeadwordIndex* headwords);
  // At most this many suggestions for a miss (kDefaultSuggestions).
  void set_suggestion_limit(size_t limit) { suggestionLimit_ = limit; }
  Reply Run(Mode mode, const Options& options, const std::string& text);
  // The flags word for `mode` and `options`, caller code included.
  static uint32_t Flags(Mode mode, const Options& options);

 private:
  // One SearchWords call on GB2312 `source`; the answer as UTF-8.
  std::string Call(SearchFunction search, const std::string& source, int32_t mode,
                   uint32_t flags, int32_t* result);

  // Sends GB2312 `source` to the engines in turn, until one finds.
  void Ask(Mode mode, const Options& options, const std::string& source, Reply* reply);
  // Looks up UTF-8 `instead` of the request; when it finds, it becomes the
  // reply, with `instead` as its readAs and `why` added to its conversion.
  bool AskInstead(const Options& options, const std::string& instead, const std::string& why,
                  Reply* reply);
  // The folded form of `text` and what folding did; false when folding
  // changes nothing (or the Traditional converter is missing).
  bool Fold(const std::string& text, std::string* folded, std::string* conversion);

  std::vector<SearchFunction> searches_;
  TraditionalToSimplified simplifier_;
  size_t suggestionLimit_;
  LazyHeadwordIndex* headwords_;
  writer::Gb2312Encoder encoder_;
  audit::Gb2312Decoder decoder_;
  std::vector<char> destination_;
};

// Fills in the suggestions of a lookup that found nothing: at most `limit`
// nearest headwords (Suggest), or, when none is near, those that begin as
// the word does (SharingLongestBeginning). Session::Run does it when it
// has the index; a host that calls the engine from one thread can do it
// on another instead, as the index is only read.
void AddSuggestions(LazyHeadwordIndex* headwords, size_t limit, Reply* reply);

}  // namespace vokadic::frontend

#endif  // VOKADIC_TOOLS_FRONTEND_REQUEST_H_

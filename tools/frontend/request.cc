#include "frontend/request.h"

#include <algorithm>
#include <cstring>

#include "frontend/context.h"
#include "frontend/lookalikes.h"
#include "frontend/shared_beginning.h"
#include "frontend/shown_text.h"
#include "frontend/suggestions.h"
#include "frontend/text_fold.h"
#include "frontend/word_readings.h"

namespace vokadic::frontend {
namespace {

// Room for the largest answer: an entry text of 65,535 bytes with 500
// related-phrase lines, or a page of 2 * kMaxHalf + 1 headwords.
constexpr int32_t kDestinationBytes = 512 * 1024;
// The source buffer must be writable and hold 256 bytes: with the
// whole-source flag the engine rewrites it in place.
constexpr size_t kSourceBytes = kMaxSourceBytes + 1;
constexpr unsigned char kFirstNonAscii = 0x80;

std::string ToLineFeeds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// A page has no mode number of its own: its half-width is the mode. It is passed as it stands, so
// it must already lie between kMinHalf and kMaxHalf, or the engine could take it for another
// request.
int32_t ModeValue(Mode mode, const Options& options) {
  switch (mode) {
    case Mode::kLookup: return VOKADIC_MODE_TRANSLATE;
    case Mode::kNext: return VOKADIC_MODE_NEXT;
    case Mode::kPrevious: return VOKADIC_MODE_PREVIOUS;
    case Mode::kPage: return options.half;
  }
  return VOKADIC_MODE_TRANSLATE;
}

// What a miss is compared with: the word the engine looked up first, or
// the whole text when it was asked to take it whole.
std::string SuggestionKey(const std::string& text, bool whole) {
  // Folded before the cut, so that the space searched for is one in the folded text, and again
  // after it. A text of one word has no space: find gives npos and substr keeps it all.
  std::string key = FoldKey(text);
  if (!whole) key = FoldKey(key.substr(0, key.find(' ')));
  return key;
}

}  // namespace

Session::Session(SearchFunction search, LazyHeadwordIndex* headwords)
    : Session(std::vector<SearchFunction>{search}, headwords) {}

Session::Session(std::vector<SearchFunction> searches, LazyHeadwordIndex* headwords)
    : searches_(std::move(searches)),
      suggestionLimit_(kDefaultSuggestions),
      headwords_(headwords),
      destination_(static_cast<size_t>(kDestinationBytes)) {}

// Options that do not apply to the mode are dropped: a lookup with `whole` and `phrases` set sends
// only the whole-source flag, besides the caller code. `related` is passed in all modes.
uint32_t Session::Flags(Mode mode, const Options& options) {
  uint32_t flags = VOKADIC_FRONTEND_CALLER_CODE;
  if (options.related) flags |= VOKADIC_RELATED_PHRASES;
  if (mode == Mode::kLookup && options.whole) flags |= VOKADIC_WHOLE_SOURCE;
  if (mode != Mode::kLookup && options.phrases) flags |= VOKADIC_PHRASE_LIST;
  if ((mode == Mode::kNext || mode == Mode::kPrevious) && options.translate) {
    flags |= VOKADIC_TRANSLATE_NEIGHBOUR;
  }
  return flags;
}

std::string Session::Call(SearchFunction search, const std::string& source, int32_t mode,
                          uint32_t flags, int32_t* result) {
  char buffer[kSourceBytes] = {};
  std::memcpy(buffer, source.data(), source.size());
  destination_[0] = '\0';
  *result = search(buffer, destination_.data(), kDestinationBytes, mode, flags);
  // The engine terminates what it writes; the last byte stays a guard.
  destination_.back() = '\0';
  return ToLineFeeds(decoder_.DecodeLeniently(destination_.data()));
}

void Session::Ask(Mode mode, const Options& options, const std::string& source, Reply* reply) {
  for (size_t i = 0; i < searches_.size(); ++i) {
    reply->dictionary = i;
    reply->answer = Call(searches_[i], source, ModeValue(mode, options), reply->flags, &reply->result);
    reply->found = !reply->answer.empty() && (mode == Mode::kPage || reply->result != 0);
    if (reply->found) return;
  }
}

bool Session::AskInstead(const Options& options, const std::string& instead,
                         const std::string& why, Reply* reply) {
  std::string source, unused;
  if (!encoder_.Encode(ToGb2312Forms(instead), &source, &unused) || source.size() > kMaxSourceBytes) {
    return false;
  }
  if (!options.whole) source = SeparatePunctuation(source, kMaxSourceBytes);
  Reply retry = *reply;
  Ask(Mode::kLookup, options, source, &retry);
  if (!retry.found) return false;
  *reply = std::move(retry);
  reply->conversion = reply->readAs.empty() ? why : reply->conversion + "; " + why;
  reply->readAs = instead;
  return true;
}

bool Session::Fold(const std::string& text, std::string* folded, std::string* conversion) {
  const std::string latin = FoldLatin(text);
  std::string simplified = latin, ignored;
  // Loading the converter costs milliseconds; ASCII text has nothing for it.
  const bool ascii = std::all_of(latin.begin(), latin.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < kFirstNonAscii; });
  if (!ascii && !simplifier_.Convert(latin, &simplified, &ignored)) simplified = latin;
  std::vector<std::string> done;
  if (latin != text) done.push_back("full-width and accented letters folded");
  if (simplified != latin) done.push_back("Traditional Chinese made Simplified");
  if (done.empty()) return false;
  *folded = simplified;
  *conversion = done.front() + (done.size() > 1 ? "; " + done.back() : "");
  return true;
}

Reply Session::Run(Mode mode, const Options& options, const std::string& text) {
  Reply reply;
  reply.request = text;
  reply.mode = mode;
  reply.options = options;
  reply.flags = Flags(mode, options);

  std::string source, why, folded, conversion;
  const size_t invalid = writer::FindInvalidUtf8(text);
  if (invalid != std::string::npos) {
    reply.error = "the text is not UTF-8 (byte " + std::to_string(invalid + 1) + ")";
    return reply;
  }
  if (!encoder_.Encode(ToGb2312Forms(text), &source, &why)) {
    // Text with no GB2312 form may have one once folded (蘋果 -> 苹果).
    std::string unused;
    if (!Fold(text, &folded, &conversion) ||
        !encoder_.Encode(ToGb2312Forms(folded), &source, &unused)) {
      reply.error = ShownText("cannot look up \"" + text + "\": " + why);
      return reply;
    }
    reply.readAs = folded;
    reply.conversion = conversion;
  }
  if (source.size() > kMaxSourceBytes) {
    reply.error = "the text is " + std::to_string(source.size()) +
                  " bytes long in GB2312; at most " + std::to_string(kMaxSourceBytes) + " fit";
    return reply;
  }
  if (source.find('\0') != std::string::npos) {
    reply.error = "the text holds a NUL character";
    return reply;
  }
  if (mode == Mode::kLookup && !options.whole) source = SeparatePunctuation(source, kMaxSourceBytes);

  Ask(mode, options, source, &reply);
  // A lookup that misses may find the folded text (ａｐｐｌｅ, café), which a
  // dictionary could also hold as it was typed: that was tried first.
  if (!reply.found && mode == Mode::kLookup && reply.readAs.empty() &&
      Fold(text, &folded, &conversion)) {
    AskInstead(options, folded, conversion, &reply);
  }
  // Then the word read in ways the engine's rules do not try (user's,
  // color-mapped), each said in the reply.
  if (!reply.found && mode == Mode::kLookup && !options.whole) {
    const std::string& asked = reply.readAs.empty() ? text : reply.readAs;
    for (const WordReading& reading : OtherReadings(asked)) {
      if (AskInstead(options, reading.text, reading.why, &reply)) break;
    }
  }
  reply.answer = FromGb2312Forms(reply.answer);
  if (reply.found) RenderPhonetic(&reply.answer, &reply.phonetic);
  if (headwords_ != nullptr) AddSuggestions(headwords_, suggestionLimit_, &reply);
  return reply;
}

void AddSuggestions(LazyHeadwordIndex* headwords, size_t limit, Reply* reply) {
  if (reply->found || reply->mode != Mode::kLookup || !reply->error.empty()) return;
  std::string ignored;
  if (const HeadwordIndex* index = headwords->Get(&ignored)) {
    const std::string& asked = reply->readAs.empty() ? reply->request : reply->readAs;
    const std::string key = SuggestionKey(asked, reply->options.whole);
    reply->suggestions = Suggest(*index, key, limit);
    // Nothing near: what begins as the word does beats an empty list.
    if (reply->suggestions.empty()) reply->suggestions = SharingLongestBeginning(*index, key, limit);
  }
}

}  // namespace vokadic::frontend

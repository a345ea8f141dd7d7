// One request of the host: UTF-8 text in, the engine's GB2312 answer out
// as UTF-8, with suggestions when a lookup finds nothing.
#ifndef VOKADIC_TOOLS_FRONTEND_REQUEST_H_
#define VOKADIC_TOOLS_FRONTEND_REQUEST_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/engine/related_shown.h"
#include "text/engine/request_kind.h"
#include "text/script/chinese_script.h"
#include "text/engine/engine_library.h"
#include "text/engine/fresh_browsing.h"
#include "text/headwords/headword_index.h"
#include "text/script/phonetic.h"
#include "text/suggest/suggestion_cache.h"
#include "text/script/word_readings.h"
#include "encoding/gb2312_decoder.h"
#include "encoding/gb2312_encoder.h"

namespace vokadic::text {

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
  // The text looked up instead of `request`, when that had no GB2312 form,
  // was too long, or found nothing (or only another word) and another form
  // did: Traditional characters made Simplified, full-width and accented
  // Latin letters folded, trademark signs left out, a long sentence cut
  // after the word, or the first word read otherwise (OtherReadings,
  // CasedReadings, LineEndJoins). `conversion` says which of those were
  // done.
  std::string readAs;
  std::string conversion;
  // Which engine of the stack answered (0 for a single dictionary).
  size_t dictionary = 0;
  // The transcription at the head of a word answer, shown in `answer` as
  // IPA (see RenderPhonetic); empty when there is none.
  Phonetic phonetic;
  // The related phrases are in their dictionary's order of use already:
  // the engine wrote them so (RelatedShown).
  bool relatedInOrder = false;
};

// The longest source the engine takes, its NUL not counted.
inline constexpr size_t kMaxSourceBytes = 255;

// A request made ready for the engine: the reply begun (request, mode,
// options, flags; an error, or the folded text it is read as), and the
// GB2312 source to send.
struct Prepared {
  Reply reply;
  std::string source;
  // When set, an answer counts only when it is for this very word (see
  // WordReading::exact).
  std::string exactWord;
  // Readings that answer in place of the text only as words of their own:
  // `before` are asked first (a word broken at a line end, joined); `cased`
  // (CasedReadings) when the text finds nothing or only another word than
  // its first (god found as go: God). A cased reading is asked as `source`
  // with its first word in that case, made only when it is asked: most
  // lookups answer as themselves.
  std::vector<Prepared> before;
  std::vector<WordReading> cased;
  // The text was folded to have a GB2312 form: folding it again does
  // nothing.
  bool folded = false;
  RelatedShown shown;
};

// What the engines wrote for one source, before any conversion.
struct EngineAnswer {
  std::string answer;  // GB2312, as written
  int32_t result = 0;
  bool found = false;
  size_t dictionary = 0;
  // Which reading answered in place of the text: an index into its
  // `before` and then its `cased` readings, or npos for the text itself.
  size_t reading = std::string::npos;
  // The engine wrote the related phrases in the order of use (Reply).
  bool relatedInOrder = false;
};

// The engine calls of a request and nothing else: a host that keeps them
// on one thread can do the conversions (TextConverter) on others.
class EngineCalls {
 public:
  // kReusedList: browsing as the engine does it, a browse reusing the list
  // an earlier one filled when it can (a host with one user). kFresh: each
  // browse answers as on a freshly loaded engine (FreshBrowsing), for a
  // caller whose browses come from many clients.
  enum class Browsing { kReusedList, kFresh };
  explicit EngineCalls(std::vector<SearchFunction> searches, Browsing browsing = Browsing::kReusedList);
  // Which engines a call asks: all of them in turn, or only the one of
  // this number in the stack (for a client that names a dictionary).
  static constexpr size_t kEveryDictionary = std::string::npos;
  // Sends `prepared.source` to the engines in turn, until one finds; its
  // `before` readings first, and its `cased` ones after a miss or an
  // answer for another word, when one of those answers as itself.
  EngineAnswer Ask(const Prepared& prepared, size_t only = kEveryDictionary);
  // Asks each of `alternatives` in turn until one finds: its index, with
  // its answer in `answer`, or npos.
  size_t AskFirst(const std::vector<Prepared>& alternatives, EngineAnswer* answer,
                  size_t only = kEveryDictionary);
  // Which engines of the stack are supplements (EngineStack::supplements):
  // a lookup takes theirs only for a word they hold (SupplementMayAnswer).
  void set_supplements(std::vector<bool> supplements) { supplements_ = std::move(supplements); }

 private:
  // `source` alone, to each engine until one finds (one that answers for
  // `exactWord` itself, when that is set).
  EngineAnswer AskEngines(const Reply& reply, const std::string& source, const std::string& exactWord,
                          size_t only, const RelatedShown& shown);
  // `source` looked up by engine `engine` alone, as a lookup with `mode`
  // and `flags`: its answer, empty when it finds nothing.
  std::string AskOne(size_t engine, std::string_view source, int32_t mode, uint32_t flags, int32_t* result);

  std::vector<SearchFunction> searches_;
  // One for each engine, with Browsing::kFresh; else none.
  std::vector<FreshBrowsing> fresh_;
  std::vector<bool> supplements_;
  // Not zeroed: the engine writes an answer's few pages of it, and
  // clearing all of it cost every start of the host 128 page faults.
  std::unique_ptr<char[]> destination_;
};

// The conversions around the engine calls: UTF-8 to GB2312 before them
// and back after. One converter serves one thread at a time; the
// Traditional converter it is given may be shared, as it locks itself.
class TextConverter {
 public:
  explicit TextConverter(TraditionalToSimplified* simplifier);
  // `text` for the engine; a reply with its error set when it has no
  // GB2312 form, is too long or is not UTF-8. A sentence looked up for its
  // first word is cut after a word to fit (CutToFit); only a first word
  // longer than the engine takes, or a text to take whole, is too long.
  Prepared Prepare(Mode mode, const Options& options, const std::string& text);
  // What to look up instead, in order, when `missed` found nothing: the
  // folded text (ａｐｐｌｅ, café), which a dictionary could also hold as it
  // was typed, so that was tried first; then the first word read in ways
  // the engine's rules do not try (user's, color-mapped). Each reply says
  // what was looked up and why.
  std::vector<Prepared> Alternatives(const Prepared& missed);
  // The reply of `prepared` from its engine answer, in UTF-8.
  Reply Finish(Prepared prepared, EngineAnswer answer);

 private:
  // The folded form of `text` and what folding did; false when folding
  // changes nothing (or the Traditional converter is missing).
  bool Fold(const std::string& text, std::string* folded, std::string* conversion);
  // `reading` in place of `from`'s text, with its why added to the
  // conversion; false when it has no GB2312 form or does not fit.
  bool Instead(const Prepared& from, const WordReading& reading, Prepared* instead);
  // Cuts `asked`, too long for the engine, after a word, so that its
  // GB2312 form fits the engine once its punctuation is set apart
  // (SeparatePunctuation): `source` that form, `keep` the bytes of `asked`
  // kept. False when not even its first word fits.
  bool CutSentence(const std::string& asked, std::string* source, size_t* keep);
  // Adds `reading` of `missed`'s text to `alternatives`, when it fits the
  // engine, with its own cased readings.
  void AddInstead(const Prepared& missed, const WordReading& reading,
                  std::vector<Prepared>* alternatives);
  // Fills in the cased readings of `prepared`'s text (CasedReadings).
  void AddCased(Prepared* prepared);

  TraditionalToSimplified* simplifier_;
  encoding::Gb2312Encoder encoder_;
  encoding::Gb2312Decoder decoder_;
};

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
  // Off, every miss is ranked anew (as a benchmark of the ranking wants);
  // on by default, a repeated miss takes its suggestions from the cache.
  void set_suggestion_cache(bool on) { cacheOn_ = on; }
  // Related phrases in the order of use of the dictionary that answered
  // (EngineStack::phraseOrders, which must outlive the session); none
  // given, in the engine's order.
  void set_phrase_orders(PhraseOrders orders) { phraseOrders_ = std::move(orders); }
  // EngineCalls::set_supplements for this session's engines.
  void set_supplements(std::vector<bool> supplements) { calls_.set_supplements(std::move(supplements)); }
  Reply Run(Mode mode, const Options& options, const std::string& text);
  // Run in two steps, for a host that ranks suggestions on other threads:
  // Answer makes the engine calls (one thread only) and leaves a miss
  // without suggestions; Suggest adds them (from the cache, or ranked),
  // from any thread, as the index and the cache are shared safely.
  Reply Answer(Mode mode, const Options& options, const std::string& text);
  void Suggest(Reply* reply);
  // Reads the headword index now, on this thread, rather than on the
  // first Suggest.
  void ReadHeadwords();
  // The flags word for `mode` and `options`, caller code included.
  static uint32_t Flags(Mode mode, const Options& options);

 private:
  // The phrase that begins in `options.before`, at most kPhraseWordsBefore
  // words back, and goes on over the word `text` begins with: its reply,
  // or none (text/engine/phrase_candidates.h).
  std::optional<Reply> PhraseFromBefore(const Options& options, const std::string& text);
  // Answer's lookup of `text` itself, its readings and folded forms.
  Reply AnswerAsWritten(Mode mode, const Options& options, const std::string& text);

  TraditionalToSimplified simplifier_;
  TextConverter converter_;
  EngineCalls calls_;
  size_t suggestionLimit_;
  LazyHeadwordIndex* headwords_;
  SuggestionCache cache_;
  bool cacheOn_ = true;
  PhraseOrders phraseOrders_;
};

// Fills in the suggestions of a lookup that found nothing: at most `limit`
// nearest headwords (Suggest), or, when none is near, those that begin as
// the word does (SharingLongestBeginning). Session::Run does it when it
// has the index; a host that calls the engine from one thread can do it
// on another instead, as the index is only read. With `cache`, which
// threads may share, a miss it holds is not ranked again.
void AddSuggestions(LazyHeadwordIndex* headwords, size_t limit, Reply* reply,
                    SuggestionCache* cache = nullptr);
// True when `reply` gets suggestions: a lookup that found nothing and
// had no error.
bool WantsSuggestions(const Reply& reply);
// What a miss's suggestions are ranked from, and all they depend on for a
// given limit: the folded key of the word the engine looked up first (of
// the text as read, when it was read as another), or of the whole text
// when it was asked to take it whole.
std::string SuggestionKey(const Reply& reply);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_REQUEST_H_

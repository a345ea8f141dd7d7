#include "text/engine/request.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "text/script/case_readings.h"
#include "text/script/context.h"
#include "text/script/lookalikes.h"
#include "text/output/related_order.h"
#include "text/script/sentence_cut.h"
#include "text/suggest/shared_beginning.h"
#include "text/output/shown_text.h"
#include "text/suggest/suggestions.h"
#include "text/engine/literal_phrases.h"
#include "text/engine/phrase_candidates.h"
#include "text/output/context_order.h"
#include "text/engine/supplement_answers.h"
#include "text/script/text_fold.h"
#include "text/script/word_readings.h"
#include "text/script/written_readings.h"
#include "encoding/utf8.h"

namespace vokadic::text {
namespace {

// Room for the largest answer: an entry text of 65,535 bytes with 500
// related-phrase lines, or a page of 2 * kMaxHalf + 1 headwords.
constexpr int32_t kDestinationBytes = 512 * 1024;
// The source buffer must be writable and hold 256 bytes: with the
// whole-source flag the engine rewrites it in place.
constexpr size_t kSourceBytes = kMaxSourceBytes + 1;
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr std::string_view kBlanks = " \t";

// True when `text`, spaces at its ends aside, holds no space.
bool IsOneWord(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return false;
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1).find_first_of(kBlanks) == std::string_view::npos;
}

// Drops the carriage return of every "\r\n", in place, moving the runs
// between them.
void ToLineFeeds(std::string* text) {
  char* const data = text->data();
  const size_t size = text->size();
  size_t to = 0, from = 0;
  while (from < size) {
    const void* found = std::memchr(data + from, '\r', size - from);
    const size_t at = found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - data)
                                       : size;
    // A carriage return not before a line feed is kept with its run.
    const bool dropped = at + 1 < size && data[at + 1] == '\n';
    const size_t run = (found != nullptr && !dropped ? at + 1 : at) - from;
    if (to != from) std::memmove(data + to, data + from, run);
    to += run;
    from += run + (dropped ? 1 : 0);
  }
  text->resize(to);
}

// `reply` read as `reading`: its text in place of the one it read, and
// what was done added to what was done before.
void ReadAs(const WordReading& reading, Reply* reply) {
  reply->conversion = reply->readAs.empty() ? reading.why : AddWhy(reply->conversion, reading.why);
  reply->readAs = reading.text;
}

// `source` (GB2312) with its first word written as `form`, the same word
// in another case; empty when its first word is not that word. The word
// is ASCII, whose bytes no GB2312 character holds, and setting the
// punctuation apart left it as it was.
std::string Recased(const std::string& source, std::string_view form) {
  const std::string_view word = SplitFirstWord(source).word;
  if (!EqualAsideCase(word, form)) return {};
  std::string out = source;
  out.replace(static_cast<size_t>(word.data() - source.data()), word.size(), form);
  return out;
}

}  // namespace

EngineCalls::EngineCalls(std::vector<SearchFunction> searches, Browsing browsing)
    : searches_(std::move(searches)),
      fresh_(browsing == Browsing::kFresh ? searches_.size() : 0),
      destination_(std::make_unique_for_overwrite<char[]>(static_cast<size_t>(kDestinationBytes))) {}

EngineAnswer EngineCalls::Ask(const Prepared& prepared, size_t only) {
  for (size_t i = 0; i < prepared.before.size(); ++i) {
    const Prepared& join = prepared.before[i];
    EngineAnswer joined = AskEngines(join.reply, join.source, join.exactWord, only, prepared.shown);
    if (joined.found) {
      joined.reading = i;
      return joined;
    }
  }
  EngineAnswer out = AskEngines(prepared.reply, prepared.source, prepared.exactWord, only, prepared.shown);
  // Every cased reading is the first word in another case: the answer is
  // for the word itself when it is for any of them, case aside.
  if (prepared.cased.empty() || (out.found && AnswersWord(out.answer, prepared.cased.front().exact, false))) {
    return out;
  }
  for (size_t i = 0; i < prepared.cased.size(); ++i) {
    const std::string source = Recased(prepared.source, prepared.cased[i].exact);
    if (source.empty()) continue;
    EngineAnswer cased = AskEngines(prepared.reply, source, prepared.cased[i].exact, only, prepared.shown);
    if (cased.found) {
      cased.reading = prepared.before.size() + i;
      return cased;
    }
  }
  return out;
}

EngineAnswer EngineCalls::AskEngines(const Reply& reply, const std::string& source,
                                     const std::string& exactWord, size_t only, const RelatedShown& shown) {
  const int32_t mode = ModeValue(reply.mode, reply.options);
  EngineAnswer out;
  for (size_t i = 0; i < searches_.size(); ++i) {
    if (only != kEveryDictionary && i != only) continue;
    char buffer[kSourceBytes] = {};
    const size_t length = std::min(source.size(), kMaxSourceBytes);
    std::memcpy(buffer, source.data(), length);
    const bool browse = reply.mode != Mode::kLookup && !fresh_.empty();
    // What the engine reads of the source: up to its first NUL.
    const std::string_view seen(buffer, strnlen(buffer, length));
    if (browse && fresh_[i].NeedsEmptyList(reply.flags, seen)) {
      // The engine takes a writable source.
      char emptying[sizeof kEmptyingSource];
      std::memcpy(emptying, kEmptyingSource, sizeof emptying);
      const uint32_t flags = fresh_[i].EmptyingFlags(reply.flags);
      searches_[i](emptying, destination_.get(), kDestinationBytes, VOKADIC_MODE_NEXT, flags);
      fresh_[i].Emptied(flags);
    }
    destination_[0] = '\0';
    if (shown.orders != nullptr && reply.mode == Mode::kLookup && reply.options.related) {
      RelatedWindow window = WindowOf(shown, i);
      out.result = searches_[i](buffer, destination_.get(), kDestinationBytes, mode, reply.flags, &window);
      out.relatedInOrder = window.ordered;
    } else {
      out.result = searches_[i](buffer, destination_.get(), kDestinationBytes, mode, reply.flags);
      out.relatedInOrder = false;
    }
    if (browse) fresh_[i].Browsed(reply.flags, seen);
    // The engine terminates what it writes; the last byte stays a guard.
    destination_[kDestinationBytes - 1] = '\0';
    out.dictionary = i;
    out.answer.assign(destination_.get());
    out.found = !out.answer.empty() && (reply.mode == Mode::kPage || out.result != 0);
    // Another engine of the stack may hold the word itself.
    if (out.found && !exactWord.empty()) {
      out.found = AnswersWord(out.answer, exactWord, true);
    }
    if (out.found && reply.mode == Mode::kLookup && i < supplements_.size() && supplements_[i]) {
      out.found = SupplementMayAnswer(out.answer, SplitFirstWord(source).word);
    }
    if (out.found && reply.mode == Mode::kLookup && !reply.options.whole) {
      const auto alone = [&](const std::string& word) {
        int32_t ignored = 0;
        return AskOne(i, word, mode, reply.flags, &ignored);
      };
      if (ReadsLiterally(out.answer, seen, alone)) {
        const std::string first(seen.substr(0, seen.find(' ')));
        std::string word = AskOne(i, first, mode, reply.flags, &out.result);
        if (!word.empty() && out.result != 0) {
          out.answer = std::move(word);
          out.relatedInOrder = false;
        }
      }
    }
    if (out.found) break;
  }
  return out;
}

std::string EngineCalls::AskOne(size_t engine, std::string_view source, int32_t mode, uint32_t flags,
                                int32_t* result) {
  char buffer[kSourceBytes] = {};
  std::memcpy(buffer, source.data(), std::min(source.size(), kMaxSourceBytes));
  destination_[0] = '\0';
  *result = searches_[engine](buffer, destination_.get(), kDestinationBytes, mode, flags);
  destination_[kDestinationBytes - 1] = '\0';
  return *result != 0 ? std::string(destination_.get()) : std::string();
}

size_t EngineCalls::AskFirst(const std::vector<Prepared>& alternatives, EngineAnswer* answer,
                             size_t only) {
  for (size_t i = 0; i < alternatives.size(); ++i) {
    EngineAnswer tried = Ask(alternatives[i], only);
    if (tried.found) {
      *answer = std::move(tried);
      return i;
    }
  }
  return std::string::npos;
}

TextConverter::TextConverter(TraditionalToSimplified* simplifier) : simplifier_(simplifier) {}

bool TextConverter::Fold(const std::string& text, std::string* folded, std::string* conversion) {
  const std::string latin = FoldLatin(text);
  std::string simplified = latin, ignored;
  // Loading the converter costs milliseconds; ASCII text has nothing for it.
  const bool ascii = std::all_of(latin.begin(), latin.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < kFirstNonAscii; });
  if (!ascii && !simplifier_->Convert(latin, &simplified, &ignored)) simplified = latin;
  std::vector<std::string> done;
  if (latin != text) done.push_back("full-width and accented letters folded");
  if (simplified != latin) done.push_back("Traditional Chinese made Simplified");
  if (done.empty()) return false;
  *folded = simplified;
  *conversion = done.front() + (done.size() > 1 ? "; " + done.back() : "");
  return true;
}

Prepared TextConverter::Prepare(Mode mode, const Options& options, const std::string& text) {
  Prepared prepared;
  Reply& reply = prepared.reply;
  reply.request = text;
  reply.mode = mode;
  reply.options = options;
  reply.flags = Session::Flags(mode, options);

  std::string& source = prepared.source;
  std::string why, folded, conversion;
  const size_t invalid = encoding::FindInvalidUtf8(text);
  if (invalid != std::string::npos) {
    reply.error = "the text is not UTF-8 (byte " + std::to_string(invalid + 1) + ")";
    return prepared;
  }
  const auto note = [&reply](const std::string& done) { reply.conversion = AddWhy(reply.conversion, done); };
  if (!encoder_.Encode(ToGb2312Forms(text), &source, &why)) {
    // Trademark signs, which GB2312 lacks, are left out (Java™), and text
    // with no GB2312 form may have one once folded (蘋果 -> 苹果).
    std::string instead = text, unsigned_, left;
    if (WithoutSigns(text, &unsigned_, &left)) {
      instead = std::move(unsigned_);
      note(left);
    }
    if (instead == text || !encoder_.Encode(ToGb2312Forms(instead), &source, &why)) {
      std::string unused;
      if (!Fold(instead, &folded, &conversion) ||
          !encoder_.Encode(ToGb2312Forms(folded), &source, &unused)) {
        reply.conversion.clear();
        reply.error = ShownText("cannot look up \"" + text + "\": " + why);
        return prepared;
      }
      instead = std::move(folded);
      note(conversion);
      prepared.folded = true;
    }
    reply.readAs = std::move(instead);
  }
  if (source.size() > kMaxSourceBytes) {
    // A word asked in its sentence keeps the sentence up to a word that
    // fits; a text taken whole, or browsed from, cannot be cut.
    const std::string asked = reply.readAs.empty() ? text : reply.readAs;
    const size_t total = source.size();
    size_t keep = 0;
    if (mode != Mode::kLookup || options.whole || !CutSentence(asked, &source, &keep)) {
      reply.conversion.clear();
      reply.readAs.clear();
      reply.error = "the text is " + std::to_string(total) +
                    " bytes long in GB2312; at most " + std::to_string(kMaxSourceBytes) + " fit";
      return prepared;
    }
    note("the text cut after " + std::to_string(source.size()) + " of its " + std::to_string(total) +
         " bytes in GB2312, to fit the engine's " + std::to_string(kMaxSourceBytes));
    reply.readAs = asked.substr(0, keep);
  }
  if (source.find('\0') != std::string::npos) {
    reply.error = "the text holds a NUL character";
    return prepared;
  }
  if (mode != Mode::kLookup) return prepared;
  if (!options.whole) {
    source = SeparatePunctuation(source, kMaxSourceBytes);
    const std::string& asked = reply.readAs.empty() ? text : reply.readAs;
    for (const WordReading& join : LineEndJoins(asked)) {
      Prepared joined;
      if (Instead(prepared, join, &joined)) prepared.before.push_back(std::move(joined));
    }
  }
  AddCased(&prepared);
  return prepared;
}

bool TextConverter::Instead(const Prepared& from, const WordReading& reading, Prepared* instead) {
  const Reply& reply = from.reply;
  std::string source, unused;
  if (!encoder_.Encode(ToGb2312Forms(reading.text), &source, &unused) ||
      source.size() > kMaxSourceBytes) {
    return false;
  }
  if (!reply.options.whole) source = SeparatePunctuation(source, kMaxSourceBytes);
  instead->reply = reply;
  ReadAs(reading, &instead->reply);
  instead->source = std::move(source);
  instead->exactWord = reading.exact;
  instead->folded = from.folded;
  return true;
}

bool TextConverter::CutSentence(const std::string& asked, std::string* source, size_t* keep) {
  size_t limit = kMaxSourceBytes;
  for (;;) {
    *keep = CutToFit(asked, limit);
    std::string unused;
    if (*keep == 0 || !encoder_.Encode(ToGb2312Forms(asked.substr(0, *keep)), source, &unused)) {
      return false;
    }
    // Setting the context's punctuation apart adds a space for each mark:
    // the limit goes down by as many bytes as that went over, until the
    // words kept are the words the engine gets.
    const size_t separated = SeparatePunctuation(*source, std::numeric_limits<size_t>::max()).size();
    if (separated <= kMaxSourceBytes) return true;
    limit -= separated - kMaxSourceBytes;
  }
}

void TextConverter::AddCased(Prepared* prepared) {
  const Reply& reply = prepared->reply;
  const std::string& asked = reply.readAs.empty() ? reply.request : reply.readAs;
  // A whole text keeps its words as they are, unless it is one word.
  if (reply.options.whole && !IsOneWord(asked)) return;
  prepared->cased = CasedReadings(asked);
}

void TextConverter::AddInstead(const Prepared& missed, const WordReading& reading,
                               std::vector<Prepared>* alternatives) {
  Prepared added;
  if (!Instead(missed, reading, &added)) return;
  AddCased(&added);
  alternatives->push_back(std::move(added));
}

std::vector<Prepared> TextConverter::Alternatives(const Prepared& missed) {
  std::vector<Prepared> alternatives;
  const Reply& reply = missed.reply;
  if (reply.mode != Mode::kLookup || !reply.error.empty()) return alternatives;
  std::string folded, conversion;
  const std::string& asked = reply.readAs.empty() ? reply.request : reply.readAs;
  if (Prepared added; !missed.folded && Fold(asked, &folded, &conversion) &&
                      Instead(missed, {folded, conversion, {}}, &added)) {
    added.folded = true;
    AddCased(&added);
    alternatives.push_back(std::move(added));
  }
  // A whole text is read otherwise only when it is one word: the readings
  // change its first word and keep the rest, which as a whole would make
  // another phrase than the one asked.
  if (!reply.options.whole || IsOneWord(asked)) {
    for (const WordReading& reading : OtherReadings(asked)) AddInstead(missed, reading, &alternatives);
  }
  return alternatives;
}

Reply TextConverter::Finish(Prepared prepared, EngineAnswer answer) {
  const size_t before = prepared.before.size();
  if (answer.reading < before) {
    Prepared join = std::move(prepared.before[answer.reading]);
    prepared = std::move(join);
  } else if (answer.reading != std::string::npos) {
    ReadAs(prepared.cased[answer.reading - before], &prepared.reply);
  }
  Reply reply = std::move(prepared.reply);
  reply.dictionary = answer.dictionary;
  reply.result = answer.result;
  reply.found = answer.found;
  reply.relatedInOrder = answer.relatedInOrder;
  std::string decoded = decoder_.DecodeLeniently(answer.answer);
  ToLineFeeds(&decoded);
  reply.answer = FromGb2312Forms(decoded);
  if (reply.found) RenderPhonetic(&reply.answer, &reply.phonetic);
  return reply;
}

Session::Session(SearchFunction search, LazyHeadwordIndex* headwords)
    : Session(std::vector<SearchFunction>{search}, headwords) {}

Session::Session(std::vector<SearchFunction> searches, LazyHeadwordIndex* headwords)
    : converter_(&simplifier_),
      calls_(std::move(searches)),
      suggestionLimit_(kDefaultSuggestions),
      headwords_(headwords) {}

uint32_t Session::Flags(Mode mode, const Options& options) {
  return RequestFlags(mode, options, VOKADIC_FRONTEND_CALLER_CODE);
}

std::optional<Reply> Session::PhraseFromBefore(const Options& options, const std::string& text) {
  for (PhraseCandidate& candidate : PhraseCandidates(&converter_, options, text)) {
    EngineAnswer answer = calls_.Ask(candidate.prepared);
    if (!answer.found) continue;
    Reply reply = converter_.Finish(std::move(candidate.prepared), std::move(answer));
    if (TakePhraseBefore(candidate, text, &reply)) return reply;
  }
  return std::nullopt;
}

Reply Session::Answer(Mode mode, const Options& options, const std::string& text) {
  if (AsksPhraseBefore(mode, options)) {
    if (std::optional<Reply> phrase = PhraseFromBefore(options, text)) {
      PutRelatedInOrder(phraseOrders_, &*phrase);
      return std::move(*phrase);
    }
  }
  Reply reply = AnswerAsWritten(mode, options, text);
  if (mode == Mode::kLookup && !options.whole && reply.found) {
    const FirstWord first = SplitFirstWord(text);
    PutUseFirst(UseInContext(options.before, first.word, first.rest), &reply.answer);
  }
  return reply;
}

Reply Session::AnswerAsWritten(Mode mode, const Options& options, const std::string& text) {
  Prepared prepared = converter_.Prepare(mode, options, text);
  if (!prepared.reply.error.empty()) return std::move(prepared.reply);
  EngineAnswer answer = calls_.Ask(prepared);
  if (!answer.found) {
    std::vector<Prepared> alternatives = converter_.Alternatives(prepared);
    const size_t found = calls_.AskFirst(alternatives, &answer);
    if (found != std::string::npos) prepared = std::move(alternatives[found]);
  }
  Reply reply = converter_.Finish(std::move(prepared), std::move(answer));
  PutRelatedInOrder(phraseOrders_, &reply);
  return reply;
}

void Session::Suggest(Reply* reply) {
  if (headwords_ != nullptr) {
    AddSuggestions(headwords_, suggestionLimit_, reply, cacheOn_ ? &cache_ : nullptr);
  }
}

void Session::ReadHeadwords() {
  std::string ignored;
  if (headwords_ != nullptr) headwords_->Get(&ignored);
}

Reply Session::Run(Mode mode, const Options& options, const std::string& text) {
  Reply reply = Answer(mode, options, text);
  Suggest(&reply);
  return reply;
}

std::string SuggestionKey(const Reply& reply) {
  const std::string& asked = reply.readAs.empty() ? reply.request : reply.readAs;
  std::string key = FoldKey(asked);
  if (!reply.options.whole) key = FoldKey(key.substr(0, key.find(' ')));
  return key;
}

bool WantsSuggestions(const Reply& reply) {
  return !reply.found && reply.mode == Mode::kLookup && reply.error.empty();
}

void AddSuggestions(LazyHeadwordIndex* headwords, size_t limit, Reply* reply,
                    SuggestionCache* cache) {
  if (!WantsSuggestions(*reply)) return;
  std::string ignored;
  const HeadwordIndex* index = headwords->Get(&ignored);
  if (index == nullptr) return;
  const std::string key = SuggestionKey(*reply);
  std::string cached;
  if (cache != nullptr) {
    cached = SuggestionCache::Key(headwords->folders(), limit, key);
    if (cache->Find(cached, &reply->suggestions)) return;
  }
  reply->suggestions = Suggest(*index, key, limit);
  // Nothing near: what begins as the word does beats an empty list.
  if (reply->suggestions.empty()) reply->suggestions = SharingLongestBeginning(*index, key, limit);
  if (cache != nullptr) cache->Add(cached, reply->suggestions);
}

}  // namespace vokadic::text

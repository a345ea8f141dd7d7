// The C interface of libvokadic-text (include/vokadic/text.h) over the
// front end's Session, EngineStack and headword index. Every entry point
// catches what the C++ below may throw: no exception crosses into C.
#include "vokadic/text.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "text/api/answer_parts.h"
#include "text/api/handles.h"
#include "text/engine/host_config.h"
#include "text/engine/open_dictionaries.h"
#include "text/output/report.h"
#include "text/suggest/suggestions.h"

namespace {

using namespace vokadic::text;

constexpr uint32_t kOpenFlags = VOKADIC_TEXT_OPEN_USER_CHOICE | VOKADIC_TEXT_OPEN_NO_CACHE;
constexpr uint32_t kRequestFlags = VOKADIC_TEXT_RELATED | VOKADIC_TEXT_PHRASES | VOKADIC_TEXT_TRANSLATE;
constexpr char kBesideTheLibrary[] = "the dictionary beside the library";

static_assert(VOKADIC_TEXT_MIN_HALF == kMinHalf && VOKADIC_TEXT_MAX_HALF == kMaxHalf);

int Fail(int status, std::string detail, vokadic_text_error** error) {
  if (error != nullptr) {
    *error = new (std::nothrow) vokadic_text_error{status, std::move(detail)};
  }
  return status;
}

// Runs `body`, turning what it throws into VOKADIC_TEXT_FAILED.
template <typename Body>
int Guarded(vokadic_text_error** error, Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return Fail(VOKADIC_TEXT_FAILED, "out of memory", error);
  } catch (const std::exception& e) {
    return Fail(VOKADIC_TEXT_FAILED, e.what(), error);
  }
}

const Environment kProcessEnvironment = [](const char* name) -> const char* { return std::getenv(name); };

int Open(const char* const* folders, size_t count, uint32_t flags, vokadic_text_dictionary** out,
         vokadic_text_error** error) {
  if (out == nullptr || (count != 0 && folders == nullptr) || (flags & ~kOpenFlags) != 0) {
    return Fail(VOKADIC_TEXT_BAD_ARGUMENT, "open needs an out pointer, the folders it counts, known flags", error);
  }
  std::vector<std::string> given;
  for (size_t i = 0; i < count; ++i) {
    if (folders[i] == nullptr) return Fail(VOKADIC_TEXT_BAD_ARGUMENT, "a folder is NULL", error);
    given.emplace_back(folders[i]);
  }
  DictionaryChoice choice{given, given.empty() ? kBesideTheLibrary : "the folders given"};
  if (given.empty() && (flags & VOKADIC_TEXT_OPEN_USER_CHOICE) != 0) {
    HostConfig config;
    std::string why;
    if (!ReadHostConfig(ConfigPath(kProcessEnvironment), kProcessEnvironment, &config, &why)) {
      return Fail(VOKADIC_TEXT_NO_DICTIONARY, why, error);
    }
    choice = ChooseDictionaries({}, config, kProcessEnvironment);
  }
  auto handle = std::make_unique<vokadic_text_dictionary>();
  std::string why;
  if (!OpenStacks(choice, 1, &handle->opened, &why)) {
    return Fail(VOKADIC_TEXT_NO_DICTIONARY, why, error);
  }
  const EngineStack& stack = *handle->opened.stacks.front();
  handle->folders = stack.folders();
  handle->headwords = std::make_unique<LazyHeadwordIndex>(stack.indexedFolders());
  stack.CheckAgainstEngines(handle->headwords.get());
  const std::string cache = CacheFolder(kProcessEnvironment);
  if ((flags & VOKADIC_TEXT_OPEN_NO_CACHE) == 0 && !cache.empty()) {
    handle->headwords->set_cache(HeadwordCache(cache));
  }
  handle->session = std::make_unique<Session>(stack.searches(), handle->headwords.get());
  handle->session->set_phrase_orders(stack.phraseOrders());
  handle->session->set_supplements(stack.supplements());
  *out = handle.release();
  return VOKADIC_TEXT_OK;
}

// The request flags each kind of request takes; any other is refused, as
// the command refuses an option that has no effect.
bool FlagsFit(uint32_t flags, uint32_t allowed) { return (flags & ~allowed) == 0; }

int Ask(vokadic_text_dictionary* dictionary, Mode mode, const Options& options, const char* text,
        vokadic_text_answer** out, vokadic_text_error** error) {
  auto answer = std::make_unique<vokadic_text_answer>();
  {
    std::lock_guard<std::mutex> hold(dictionary->lock);
    answer->reply = dictionary->session->Run(mode, options, text);
  }
  if (!answer->reply.error.empty()) return Fail(VOKADIC_TEXT_BAD_TEXT, answer->reply.error, error);
  answer->parts = ReadAnswerParts(answer->reply);
  answer->report = TextReport(answer->reply);
  answer->json = JsonReport(answer->reply);
  const bool found = answer->reply.found;
  *out = answer.release();
  return found ? VOKADIC_TEXT_OK : VOKADIC_TEXT_NOT_FOUND;
}

int CheckRequest(const vokadic_text_dictionary* dictionary, const char* text, const void* out,
                 uint32_t flags, uint32_t allowed, vokadic_text_error** error) {
  if (dictionary == nullptr || text == nullptr || out == nullptr) {
    return Fail(VOKADIC_TEXT_BAD_ARGUMENT, "a NULL dictionary, text or out pointer", error);
  }
  if (!FlagsFit(flags, allowed)) {
    return Fail(VOKADIC_TEXT_BAD_ARGUMENT, "a flag that has no effect on this request", error);
  }
  return VOKADIC_TEXT_OK;
}

int Lookup(vokadic_text_dictionary* dictionary, const char* text, uint32_t flags, bool whole,
           vokadic_text_answer** out, vokadic_text_error** error, const char* before = nullptr) {
  const int checked = CheckRequest(dictionary, text, out, flags, VOKADIC_TEXT_RELATED, error);
  if (checked != VOKADIC_TEXT_OK) return checked;
  Options options;
  options.whole = whole;
  if (before != nullptr) options.before = before;
  options.related = (flags & VOKADIC_TEXT_RELATED) != 0;
  return Ask(dictionary, Mode::kLookup, options, text, out, error);
}

enum class ListKind { kPrefix, kGlob, kSuggest };

int List(vokadic_text_dictionary* dictionary, ListKind kind, const char* text, size_t limit,
         vokadic_text_list** out, vokadic_text_error** error) {
  const int checked = CheckRequest(dictionary, text, out, 0, 0, error);
  if (checked != VOKADIC_TEXT_OK) return checked;
  auto list = std::make_unique<vokadic_text_list>();
  const char* mode = "prefix";
  {
    std::lock_guard<std::mutex> hold(dictionary->lock);
    std::string why;
    const HeadwordIndex* index = dictionary->headwords->Get(&why);
    if (index == nullptr) return Fail(VOKADIC_TEXT_NO_HEADWORDS, why, error);
    switch (kind) {
      case ListKind::kPrefix: list->items = index->WithPrefix(text, limit); break;
      case ListKind::kGlob:
        mode = "glob";
        list->items = index->Matching(text, limit);
        break;
      case ListKind::kSuggest: {
        // As a miss gets them: ranked, or those sharing its beginning.
        mode = "suggest";
        Reply miss;
        miss.request = text;
        AddSuggestions(dictionary->headwords.get(),
                       std::min(limit, static_cast<size_t>(kMaxSuggestions)), &miss);
        list->items = std::move(miss.suggestions);
        break;
      }
    }
  }
  list->json = JsonList(mode, text, list->items);
  const bool found = !list->items.empty();
  *out = list.release();
  return found ? VOKADIC_TEXT_OK : VOKADIC_TEXT_NOT_FOUND;
}

// The i-th of `items`, or NULL past its end.
const char* Nth(const std::vector<std::string>& items, size_t i) {
  return i < items.size() ? items[i].c_str() : nullptr;
}

}  // namespace

extern "C" {

const char* vokadic_text_error_message(int status) {
  switch (status) {
    case VOKADIC_TEXT_OK: return "success";
    case VOKADIC_TEXT_NOT_FOUND: return "nothing found";
    case VOKADIC_TEXT_BAD_ARGUMENT: return "bad argument";
    case VOKADIC_TEXT_NO_DICTIONARY: return "the dictionary cannot be opened";
    case VOKADIC_TEXT_BAD_TEXT: return "the text cannot be looked up";
    case VOKADIC_TEXT_NO_HEADWORDS: return "the headword list cannot be read";
    case VOKADIC_TEXT_FAILED: return "internal failure";
    default: return "unknown status";
  }
}

int vokadic_text_abi(void) { return VOKADIC_TEXT_ABI; }

int vokadic_text_error_status(const vokadic_text_error* error) {
  return error == nullptr ? VOKADIC_TEXT_OK : error->status;
}
const char* vokadic_text_error_detail(const vokadic_text_error* error) {
  return error == nullptr ? "" : error->detail.c_str();
}
void vokadic_text_error_free(vokadic_text_error* error) { delete error; }

int vokadic_text_open(const char* const* folders, size_t count, uint32_t flags,
                      vokadic_text_dictionary** dictionary, vokadic_text_error** error) {
  return Guarded(error, [&] { return Open(folders, count, flags, dictionary, error); });
}

void vokadic_text_close(vokadic_text_dictionary* dictionary) {
  delete dictionary;
}

size_t vokadic_text_dictionary_count(const vokadic_text_dictionary* dictionary) {
  return dictionary == nullptr ? 0 : dictionary->folders.size();
}
const char* vokadic_text_dictionary_folder(const vokadic_text_dictionary* dictionary, size_t index) {
  return dictionary == nullptr ? nullptr : Nth(dictionary->folders, index);
}

int vokadic_text_lookup(vokadic_text_dictionary* dictionary, const char* text, uint32_t flags,
                        vokadic_text_answer** answer, vokadic_text_error** error) {
  return Guarded(error, [&] { return Lookup(dictionary, text, flags, false, answer, error); });
}

int vokadic_text_lookup_in(vokadic_text_dictionary* dictionary, const char* before, const char* text,
                           uint32_t flags, vokadic_text_answer** answer, vokadic_text_error** error) {
  return Guarded(error, [&] { return Lookup(dictionary, text, flags, false, answer, error, before); });
}

int vokadic_text_lookup_text(vokadic_text_dictionary* dictionary, const char* text, uint32_t flags,
                             vokadic_text_answer** answer, vokadic_text_error** error) {
  return Guarded(error, [&] { return Lookup(dictionary, text, flags, true, answer, error); });
}

int vokadic_text_chinese(vokadic_text_dictionary* dictionary, const char* text, uint32_t flags,
                         vokadic_text_answer** answer, vokadic_text_error** error) {
  return Guarded(error, [&] {
    if (text != nullptr && !BeginsWithHan(text)) {
      return Fail(VOKADIC_TEXT_BAD_ARGUMENT, "the text does not begin with a Chinese character", error);
    }
    return Lookup(dictionary, text, flags, false, answer, error);
  });
}

int vokadic_text_neighbour(vokadic_text_dictionary* dictionary, const char* word,
                           vokadic_text_direction direction, uint32_t flags,
                           vokadic_text_answer** answer, vokadic_text_error** error) {
  return Guarded(error, [&] {
    const bool translate = (flags & VOKADIC_TEXT_TRANSLATE) != 0;
    const uint32_t allowed = translate ? kRequestFlags : VOKADIC_TEXT_PHRASES | VOKADIC_TEXT_TRANSLATE;
    const int checked = CheckRequest(dictionary, word, answer, flags, allowed, error);
    if (checked != VOKADIC_TEXT_OK) return checked;
    if (direction != VOKADIC_TEXT_NEXT && direction != VOKADIC_TEXT_PREVIOUS) {
      return Fail(VOKADIC_TEXT_BAD_ARGUMENT, "an unknown direction", error);
    }
    Options options;
    options.related = (flags & VOKADIC_TEXT_RELATED) != 0;
    options.phrases = (flags & VOKADIC_TEXT_PHRASES) != 0;
    options.translate = translate;
    const Mode mode = direction == VOKADIC_TEXT_NEXT ? Mode::kNext : Mode::kPrevious;
    return Ask(dictionary, mode, options, word, answer, error);
  });
}

int vokadic_text_page(vokadic_text_dictionary* dictionary, const char* word, int32_t half,
                      uint32_t flags, vokadic_text_answer** answer, vokadic_text_error** error) {
  return Guarded(error, [&] {
    const int checked = CheckRequest(dictionary, word, answer, flags, VOKADIC_TEXT_PHRASES, error);
    if (checked != VOKADIC_TEXT_OK) return checked;
    if (half < kMinHalf || half > kMaxHalf) {
      return Fail(VOKADIC_TEXT_BAD_ARGUMENT,
                  "half must be from " + std::to_string(kMinHalf) + " to " + std::to_string(kMaxHalf), error);
    }
    Options options;
    options.phrases = (flags & VOKADIC_TEXT_PHRASES) != 0;
    options.half = half;
    return Ask(dictionary, Mode::kPage, options, word, answer, error);
  });
}

void vokadic_text_answer_free(vokadic_text_answer* answer) { delete answer; }
int vokadic_text_answer_found(const vokadic_text_answer* answer) { return answer->reply.found ? 1 : 0; }
const char* vokadic_text_answer_text(const vokadic_text_answer* answer) { return answer->reply.answer.c_str(); }
const char* vokadic_text_answer_report(const vokadic_text_answer* answer) { return answer->report.c_str(); }
const char* vokadic_text_answer_json(const vokadic_text_answer* answer) { return answer->json.c_str(); }
const char* vokadic_text_answer_label(const vokadic_text_answer* answer) {
  return answer->parts.translation.label.c_str();
}
const char* vokadic_text_answer_headword(const vokadic_text_answer* answer) {
  return answer->parts.translation.headword.c_str();
}
const char* vokadic_text_answer_phonetic(const vokadic_text_answer* answer) {
  return answer->reply.phonetic.ipa.c_str();
}
const char* vokadic_text_answer_phonetic_xsampa(const vokadic_text_answer* answer) {
  return answer->reply.phonetic.xsampa.c_str();
}
size_t vokadic_text_answer_sense_count(const vokadic_text_answer* answer) { return answer->parts.senses.size(); }
const char* vokadic_text_answer_sense(const vokadic_text_answer* answer, size_t i) {
  return Nth(answer->parts.senses, i);
}
size_t vokadic_text_answer_related_count(const vokadic_text_answer* answer) {
  return answer->parts.translation.related.size();
}
const char* vokadic_text_answer_related_phrase(const vokadic_text_answer* answer, size_t i) {
  const auto& related = answer->parts.translation.related;
  return i < related.size() ? related[i].phrase.c_str() : nullptr;
}
const char* vokadic_text_answer_related_gloss(const vokadic_text_answer* answer, size_t i) {
  const auto& related = answer->parts.translation.related;
  return i < related.size() ? related[i].gloss.c_str() : nullptr;
}
size_t vokadic_text_answer_entry_count(const vokadic_text_answer* answer) { return answer->parts.entries.size(); }
const char* vokadic_text_answer_entry(const vokadic_text_answer* answer, size_t i) {
  return Nth(answer->parts.entries, i);
}
size_t vokadic_text_answer_suggestion_count(const vokadic_text_answer* answer) {
  return answer->reply.suggestions.size();
}
const char* vokadic_text_answer_suggestion(const vokadic_text_answer* answer, size_t i) {
  return Nth(answer->reply.suggestions, i);
}
const char* vokadic_text_answer_reading(const vokadic_text_answer* answer) { return answer->reply.readAs.c_str(); }
const char* vokadic_text_answer_reading_why(const vokadic_text_answer* answer) {
  return answer->reply.conversion.c_str();
}
size_t vokadic_text_answer_dictionary(const vokadic_text_answer* answer) { return answer->reply.dictionary; }

int vokadic_text_prefix(vokadic_text_dictionary* dictionary, const char* prefix, size_t limit,
                        vokadic_text_list** list, vokadic_text_error** error) {
  return Guarded(error, [&] { return List(dictionary, ListKind::kPrefix, prefix, limit, list, error); });
}
int vokadic_text_glob(vokadic_text_dictionary* dictionary, const char* pattern, size_t limit,
                      vokadic_text_list** list, vokadic_text_error** error) {
  return Guarded(error, [&] { return List(dictionary, ListKind::kGlob, pattern, limit, list, error); });
}
int vokadic_text_suggest(vokadic_text_dictionary* dictionary, const char* word, size_t limit,
                         vokadic_text_list** list, vokadic_text_error** error) {
  return Guarded(error, [&] { return List(dictionary, ListKind::kSuggest, word, limit, list, error); });
}

void vokadic_text_list_free(vokadic_text_list* list) { delete list; }
size_t vokadic_text_list_count(const vokadic_text_list* list) { return list->items.size(); }
const char* vokadic_text_list_item(const vokadic_text_list* list, size_t i) { return Nth(list->items, i); }
const char* vokadic_text_list_json(const vokadic_text_list* list) { return list->json.c_str(); }

}  // extern "C"

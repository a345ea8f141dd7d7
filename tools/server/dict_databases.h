// The DICT databases the server offers: with one dictionary, "vokadic",
// the whole of it; with a stack, each dictionary on its own under its
// name (text::DictionaryNames), each with its own headword list for
// MATCH, and "*" and "!" for all of them (RFC 2229).
#ifndef VOKADIC_TOOLS_SERVER_DICT_DATABASES_H_
#define VOKADIC_TOOLS_SERVER_DICT_DATABASES_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/engine/request.h"
#include "text/headwords/headword_index.h"
#include "text/match/phrase_headwords.h"

namespace vokadic::server {

inline constexpr char kWholeDatabase[] = "vokadic";
inline constexpr char kWholeDescription[] = "vokadic English-Chinese dictionary";
// "*": every database; "!": the first that has an answer.
inline constexpr std::string_view kAllDatabases = "*";
inline constexpr std::string_view kFirstMatch = "!";

struct DictDatabase {
  std::string name;
  std::string description;
  std::string folder;  // empty for the whole stack
  // The dictionary's number in the stack, or every one of them.
  size_t dictionary = text::EngineCalls::kEveryDictionary;
  text::LazyHeadwordIndex* headwords = nullptr;
  match::LazyPhraseIndex* phrases = nullptr;  // none: MATCH looks at the words alone
};

// The databases of a stack of `folders`, and the headword lists they own.
class StackDatabases {
 public:
  // One folder or none: the one database on `whole`, the stack's list.
  StackDatabases(const std::vector<std::string>& folders, text::LazyHeadwordIndex* whole);
  const std::vector<DictDatabase>& list() const { return list_; }
  // The whole stack as one: the lists the host's --match reads, which the
  // HTTP API's match routes answer from.
  const DictDatabase& whole() const { return whole_; }

 private:
  std::vector<std::unique_ptr<text::LazyHeadwordIndex>> indexes_;
  std::vector<std::unique_ptr<match::LazyPhraseIndex>> phrases_;
  std::vector<DictDatabase> list_;
  DictDatabase whole_;
};

// The one database of a server that was given none: the whole stack on
// `whole` (and `phrases`).
std::vector<DictDatabase> WholeDatabase(text::LazyHeadwordIndex* whole,
                                        match::LazyPhraseIndex* phrases = nullptr);

// The database named `name` (exactly), or nullptr.
const DictDatabase* FindDatabase(const std::vector<DictDatabase>& databases, std::string_view name);

// True for a database's name, "*" and "!".
bool IsDatabaseName(const std::vector<DictDatabase>& databases, std::string_view name);

// The database that a lookup of every dictionary found its answer in.
const DictDatabase& AnsweredBy(const std::vector<DictDatabase>& databases, size_t dictionary);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_DICT_DATABASES_H_

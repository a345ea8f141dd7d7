// The English phrases of a dictionary folder (its phrase table), as a
// headword index of their own: the word and Chinese index the host keeps
// holds no phrases, and "take off" is as much a headword to MATCH as
// "take" is.
#ifndef VOKADIC_TEXT_MATCH_PHRASE_HEADWORDS_H_
#define VOKADIC_TEXT_MATCH_PHRASE_HEADWORDS_H_

#include <mutex>
#include <string>
#include <vector>

#include "text/headwords/headword_index.h"

namespace vokadic::match {

// Appends the phrases of each of `folders` to `phrases`; false with
// `error` when a phrase table cannot be read or its group table is
// unusable.
bool ReadPhraseHeadwords(const std::vector<std::string>& folders, std::vector<std::string>* phrases,
                         std::string* error);

// A phrase index read on first use, once, however many threads ask.
class LazyPhraseIndex {
 public:
  explicit LazyPhraseIndex(std::vector<std::string> folders) : folders_(std::move(folders)) {}
  // The index, or nullptr with `error` (the same every time).
  const text::HeadwordIndex* Get(std::string* error);

 private:
  std::vector<std::string> folders_;
  std::once_flag once_;
  bool loaded_ = false;
  std::string error_;
  text::HeadwordIndex index_;
};

}  // namespace vokadic::match

#endif  // VOKADIC_TEXT_MATCH_PHRASE_HEADWORDS_H_

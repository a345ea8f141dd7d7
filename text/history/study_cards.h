// The word list as cards to study: for each word its phonetics and first
// senses from its entry and the sentence it was met in, written as a CSV
// file that Anki imports (its header lines name the separator and the
// columns).
#ifndef VOKADIC_TEXT_HISTORY_STUDY_CARDS_H_
#define VOKADIC_TEXT_HISTORY_STUDY_CARDS_H_

#include <string>
#include <string_view>
#include <vector>

#include "text/output/answer.h"

namespace vokadic::history {

// Entry lines taken as the card's senses.
inline constexpr size_t kCardSenseLines = 3;

struct StudyCard {
  std::string word;
  std::string phonetics;  // "[ˈæpl]", or empty
  std::string senses;     // the first lines of the entry, " / " between
  std::string sentence;
};

// The card of `word` from its translation: the phonetics that open the
// entry text, then its first kCardSenseLines lines without them.
StudyCard CardFromTranslation(const std::string& word, const std::string& sentence,
                              const text::Translation& translation);

// RFC 4180: a field with a comma, quote or line break quoted, its quotes
// doubled.
std::string CsvField(std::string_view text);

// "#separator:comma", "#html:false", "#columns:Word,Phonetics,Senses,Sentence",
// then one line a card.
std::string AnkiCsv(const std::vector<StudyCard>& cards);

}  // namespace vokadic::history

#endif  // VOKADIC_TEXT_HISTORY_STUDY_CARDS_H_

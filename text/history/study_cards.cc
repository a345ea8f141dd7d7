#include "text/history/study_cards.h"

namespace vokadic::history {
namespace {

constexpr std::string_view kCsvHeader =
    "#separator:comma\n#html:false\n#columns:Word,Phonetics,Senses,Sentence\n";
constexpr std::string_view kBetweenLines = " / ";

// Phonetics are Latin and IPA letters: a bracket with a three-byte UTF-8
// character (Han) is a field mark, not phonetics.
bool IsPhonetic(std::string_view bracket) {
  for (const char c : bracket) {
    if ((static_cast<unsigned char>(c) & 0xF0) == 0xE0) return false;
  }
  return true;
}

}  // namespace

StudyCard CardFromTranslation(const std::string& word, const std::string& sentence,
                              const text::Translation& translation) {
  StudyCard card{word, "", "", sentence};
  std::string_view text = translation.text;
  if (text.starts_with('[')) {
    const size_t close = text.find(']');
    if (close != std::string_view::npos && close < text.find('\n') &&
        IsPhonetic(text.substr(0, close + 1))) {
      card.phonetics = std::string(text.substr(0, close + 1));
      text.remove_prefix(close + 1);
    }
  }
  size_t lines = 0;
  text::ForEachLine(text, [&](std::string_view line) {
    while (line.starts_with(' ')) line.remove_prefix(1);
    if (line.empty() || lines >= kCardSenseLines) return;
    if (lines++ > 0) card.senses += kBetweenLines;
    card.senses += line;
  });
  return card;
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string AnkiCsv(const std::vector<StudyCard>& cards) {
  std::string csv(kCsvHeader);
  for (const StudyCard& card : cards) {
    csv += CsvField(card.word) + "," + CsvField(card.phonetics) + "," + CsvField(card.senses) +
           "," + CsvField(card.sentence) + "\n";
  }
  return csv;
}

}  // namespace vokadic::history

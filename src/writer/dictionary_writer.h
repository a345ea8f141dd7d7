// Writes a dictionary, held in memory as GB2312 texts, as the twelve data
// files. Not part of the engine library.
#ifndef VOKADIC_WRITER_DICTIONARY_WRITER_H_
#define VOKADIC_WRITER_DICTIONARY_WRITER_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vokadic::writer {

// A link from a headword to a phrase of the phrase table, where the word
// stands at byte `headwordOffset` of the phrase.
struct LinkSpec {
  std::string phrase;
  uint8_t headwordOffset;
};

struct WordEntry {
  std::string headword;  // 1..99 bytes
  std::string text;      // entry text, at most 65,535 bytes
  std::vector<LinkSpec> links;  // in the order the data file is to hold them
};

struct PhraseEntry {
  std::string phrase;  // 1..99 bytes
  std::string gloss;
};

struct ChineseEntry {
  std::string word;  // 1..49 GB2312 characters
  std::string text;
};

struct Dictionary {
  std::vector<WordEntry> words;
  std::vector<PhraseEntry> phrases;
  std::vector<ChineseEntry> chinese;
};

// Writes the twelve files into the existing folder `directory`. On an
// entry the format cannot hold, returns false with `error` naming it.
bool WriteDictionary(const Dictionary& dictionary, const std::string& directory,
                     std::string* error);

}  // namespace vokadic::writer

#endif  // VOKADIC_WRITER_DICTIONARY_WRITER_H_

// Writes a dictionary, held in memory as GB2312 texts, as the twelve data
// files. Not part of the engine library. The layout is docs/format.md.
#ifndef VOKADIC_WRITER_DICTIONARY_WRITER_H_
#define VOKADIC_WRITER_DICTIONARY_WRITER_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/format.h"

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

// The contents of the twelve files, indexed like kDataFileNames.
struct DataFileSet {
  std::array<std::string, kDataFileCount> files;

  // The file called `name` (one of kDataFileNames).
  const std::string& operator[](const char* name) const;
};

// Lays the dictionary out as the twelve files, in memory. Entries may come
// in any order: the tables are sorted here, and everything else follows
// the tables' order, so equal dictionaries give byte-identical files.
// Links keep the order given. On entries the format cannot hold (sizes,
// duplicates, links to phrases that are not in the table, files that would
// reach 2^31 bytes) returns false with `error` naming every one of them;
// `files` is then left as it was.
bool EncodeDictionary(const Dictionary& dictionary, DataFileSet* files,
                      std::string* error);

// Writes the twelve files into the existing folder `directory`, replacing
// files of the same names. Returns false with `error` naming the file that
// could not be written.
bool WriteDataFiles(const DataFileSet& files, const std::string& directory,
                    std::string* error);

// EncodeDictionary, then WriteDataFiles. Nothing is written when the
// dictionary does not fit the format.
bool WriteDictionary(const Dictionary& dictionary, const std::string& directory,
                     std::string* error);

}  // namespace vokadic::writer

#endif  // VOKADIC_WRITER_DICTIONARY_WRITER_H_

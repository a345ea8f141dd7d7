// A dictionary's twelve files read back into entries: each table's keys,
// and for each entry its pointer record, directory record, text and (for
// a word) its phrase links, every offset checked against the file it
// points into before a byte is read. What cannot be read is a problem
// (Problems); the rules a sound dictionary follows beyond that are the
// checker's (audit/), which the reader calls at each entry it reads.
#ifndef VOKADIC_TOOLS_DATA_FILES_DICTIONARY_READER_H_
#define VOKADIC_TOOLS_DATA_FILES_DICTIONARY_READER_H_

#include <cstdint>
#include <string>

#include "data_files/data_files.h"
#include "data_files/problems.h"
#include "store/format.h"
#include "writer/dictionary_writer.h"
#include "writer/table_layout.h"

namespace vokadic::data_files {

// The files that describe the entries of one table, and what to call them.
struct TableKind {
  FileSlot table, pointers, directory, texts;
  writer::TableShape shape;
  const char* noun;  // "headword", "phrase", "Chinese word"
  bool hasLinks;     // word directory records are followed by PhraseLinks
};

inline constexpr TableKind kWords = {kWordTable, kWordPointers, kWordDirectory, kWordTexts,
                                     writer::kScrambledEnglishShape, "headword", true};
inline constexpr TableKind kPhrases = {kPhraseTable, kPhrasePointers, kPhraseDirectory, kPhraseTexts,
                                       writer::kPlainEnglishShape, "phrase", false};
inline constexpr TableKind kChinese = {kChineseTable, kChinesePointers, kChineseDirectory,
                                       kChineseTexts, writer::kChineseShape, "Chinese word", false};

inline const char* FileName(FileSlot slot) { return kDataFileNames[slot]; }

struct TableCounts {
  int64_t words = 0;
  int64_t phrases = 0;
  int64_t chinese = 0;
  int64_t links = 0;
};

struct DictionaryRead {
  Problems problems;
  // Entries of the tables whose group tables could be read.
  TableCounts counts;
  // The entries read back, GB2312 as stored, each table in ordinal order
  // and each word's links in the order the file holds them. Complete only
  // when there is no error.
  writer::Dictionary dictionary;
};

// What the reader shows a checker as it goes, in file order, with the
// problems found so far, to which each call may add. The defaults check
// nothing.
class EntryChecks {
 public:
  virtual ~EntryChecks() = default;
  // Each key of a usable table, with the one before it in its group (or
  // nullptr), at byte `at` of the table file.
  virtual void Key(Problems&, const TableKind&, const std::string& /*key*/, const std::string* /*previous*/,
                   int64_t /*at*/) {}
  // A table's pointer file: `records` whole records of `bytes`, for
  // `entries` entries (records beyond those are never read).
  virtual void Pointers(Problems&, const TableKind&, int64_t /*entries*/, int64_t /*records*/, size_t /*bytes*/) {}
  // The descrambled text of the entry `key`, found at byte `offset` of
  // its text file.
  virtual void Text(Problems&, const TableKind&, const std::string& /*key*/, uint32_t /*offset*/,
                    const std::string& /*text*/) {}
  // Link `which` ("link 2 of 'take'") of `word`, at byte `at` of the word
  // directory, whose target is the start of the phrase `phrase`. False
  // when the link is not to be trusted, and so not read back.
  virtual bool Link(Problems&, const std::string& /*word*/, const std::string& /*which*/, const PhraseLink&,
                    const std::string& /*phrase*/, int64_t /*at*/) {
    return true;
  }
};

// Reads every entry of `files` it can reach, reporting into `checks` (which
// may be nullptr) along the way.
DictionaryRead ReadDictionary(const DataFiles& files, EntryChecks* checks);

}  // namespace vokadic::data_files

#endif  // VOKADIC_TOOLS_DATA_FILES_DICTIONARY_READER_H_

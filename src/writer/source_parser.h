// The dictionary source format (docs/source-format.md): UTF-8 text in
// [words], [phrases] and [chinese] sections of key<TAB>text lines, turned
// into GB2312 entries. Several sources may be parsed into one dictionary.
#ifndef VOKADIC_WRITER_SOURCE_PARSER_H_
#define VOKADIC_WRITER_SOURCE_PARSER_H_

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "writer/dictionary_writer.h"

namespace vokadic::writer {

// Entries gathered from sources so far, with where each key was first
// defined, so that a key defined again, in any source, is reported there.
struct SourceDictionary {
  Dictionary dictionary;
  std::unordered_map<std::string, std::string> wordAt;     // key -> "file:line"
  std::unordered_map<std::string, std::string> phraseAt;
  std::unordered_map<std::string, std::string> chineseAt;
  // Entries the engine shows cut short, e.g. glosses that the word lookup
  // keeps only 196 bytes of. Not errors.
  std::vector<std::string> warnings;
};

// Adds the entries of `text`, read from `fileName`, to `into`. On bad
// input returns false with `error` listing every problem as
// "file:line: message"; `into` then holds the entries of the lines that
// were good. Links are not derived here (DeriveLinks).
bool ParseSource(std::string_view text, const std::string& fileName,
                 SourceDictionary* into, std::string* error);

// Replaces the escapes of an entry text: \n by CR LF, \t by a tab, \\ by a
// backslash. Any other backslash gives false with `why`.
bool UnescapeEntryText(std::string_view text, std::string* out, std::string* why);

}  // namespace vokadic::writer

#endif  // VOKADIC_WRITER_SOURCE_PARSER_H_

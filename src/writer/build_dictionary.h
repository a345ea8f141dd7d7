// What vokadic-build does: sources in, twelve data files out.
#ifndef VOKADIC_WRITER_BUILD_DICTIONARY_H_
#define VOKADIC_WRITER_BUILD_DICTIONARY_H_

#include <cstddef>
#include <string>
#include <vector>

#include "writer/dictionary_writer.h"

namespace vokadic::writer {

struct BuildSummary {
  size_t words = 0;
  size_t phrases = 0;
  size_t chinese = 0;
  size_t links = 0;
  std::vector<std::string> warnings;
};

// Reads and parses every source file, in order, into one dictionary and
// derives the headwords' phrase links. Problems in all the files are
// reported together.
bool CompileSources(const std::vector<std::string>& paths, Dictionary* dictionary,
                    std::vector<std::string>* warnings, std::string* error);

// CompileSources, then EncodeDictionary, then InstallDataFiles into
// `directory`. Whatever fails, `directory` keeps the dictionary it held.
bool BuildDictionary(const std::vector<std::string>& sources, const std::string& directory,
                     BuildSummary* summary, std::string* error);

}  // namespace vokadic::writer

#endif  // VOKADIC_WRITER_BUILD_DICTIONARY_H_

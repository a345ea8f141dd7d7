// What vokadic-build does: sources in, twelve data files out.
#ifndef VOKADIC_WRITER_BUILD_DICTIONARY_H_
#define VOKADIC_WRITER_BUILD_DICTIONARY_H_

#include <cstddef>
#include <functional>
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
  // What was found and done in the output folder before building (an
  // install that a dead build cut short finished, its leftovers removed).
  std::vector<std::string> notes;
  // The build failed while writing or moving the data files (a full disk,
  // an I/O error), not on its sources.
  bool writeFailed = false;
};

struct BuildOptions {
  // Install a dictionary even when the sources hold no entry at all.
  bool allowEmpty = false;
  // Called once when another build holds the output folder (this one waits).
  void (*onWait)(const std::string& folder) = nullptr;
  // Makes a file staged and installed with the data files from the
  // compiled dictionary (the search index); none when empty.
  std::function<bool(const Dictionary& dictionary, const std::string& path, std::string* error)>
      writeCompanion;
  const char* companionName = nullptr;
};

// Reads and parses every source file, in order, into one dictionary and
// derives the headwords' phrase links. Problems in all the files are
// reported together.
bool CompileSources(const std::vector<std::string>& paths, Dictionary* dictionary,
                    std::vector<std::string>* warnings, std::string* error);

// Locks `directory` (an OutputFolder) for the whole build, then
// CompileSources, EncodeDictionary and OutputFolder::Install. Sources that
// hold no entry are refused unless `options.allowEmpty`. Whatever fails,
// `directory` keeps the dictionary it held.
bool BuildDictionary(const std::vector<std::string>& sources, const std::string& directory,
                     const BuildOptions& options, BuildSummary* summary, std::string* error);
inline bool BuildDictionary(const std::vector<std::string>& sources,
                            const std::string& directory, BuildSummary* summary,
                            std::string* error) {
  return BuildDictionary(sources, directory, BuildOptions{}, summary, error);
}

// Only what OutputFolder::Open does: finishes an install into `directory`
// that was cut short and removes what dead builds left. `notes` says what
// was done.
bool FinishInstall(const std::string& directory, const BuildOptions& options,
                   std::vector<std::string>* notes, std::string* error);

}  // namespace vokadic::writer

#endif  // VOKADIC_WRITER_BUILD_DICTIONARY_H_

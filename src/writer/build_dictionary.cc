#include "writer/build_dictionary.h"

#include <fstream>
#include <sstream>

#include "writer/install.h"
#include "writer/link_derivation.h"
#include "writer/source_parser.h"

namespace vokadic::writer {
namespace {

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  // An empty file sets the fail state of `content`, not of `in`, so it still succeeds with an
  // empty string.
  if (in.bad()) return false;
  *bytes = std::move(content).str();
  return true;
}

}  // namespace

bool CompileSources(const std::vector<std::string>& paths, Dictionary* dictionary,
                    std::vector<std::string>* warnings, std::string* error) {
  SourceDictionary source;
  std::string problems;
  // A failed file does not end the loop, so one run reports the problems of every file, joined by
  // newlines. The outputs are assigned only when there were none.
  for (const std::string& path : paths) {
    std::string text, fileErrors;
    if (!ReadWholeFile(path, &text)) {
      fileErrors = path + ": cannot read the file";
    } else if (ParseSource(text, path, &source, &fileErrors)) {
      continue;
    }
    if (!problems.empty()) problems += '\n';
    problems += fileErrors;
  }
  if (!problems.empty()) {
    *error = problems;
    return false;
  }
  // Runs once on the merged dictionary, when words and phrases from different files are all
  // present.
  DeriveLinks(&source.dictionary);
  *dictionary = std::move(source.dictionary);
  *warnings = std::move(source.warnings);
  return true;
}

bool BuildDictionary(const std::vector<std::string>& sources, const std::string& directory,
                     const BuildOptions& options, BuildSummary* summary, std::string* error) {
  // Locked before the sources are read, so that two builds into one folder
  // run one after the other.
  OutputFolder output;
  const bool opened = output.Open(directory, options.onWait, error);
  summary->notes = output.notes();
  if (!opened) return false;
  Dictionary dictionary;
  std::vector<std::string> warnings;
  if (!CompileSources(sources, &dictionary, &warnings, error)) return false;
  summary->warnings = std::move(warnings);
  if (!options.allowEmpty && dictionary.words.empty() && dictionary.phrases.empty() &&
      dictionary.chinese.empty()) {
    *error = "the sources hold no entries; " + directory +
             " was not changed (--allow-empty builds an empty dictionary)";
    return false;
  }
  DataFileSet files;
  if (!EncodeDictionary(dictionary, &files, error)) return false;
  CompanionFile companion{options.companionName,
                          [&](const std::string& path, std::string* why) {
                            return options.writeCompanion(dictionary, path, why);
                          }};
  if (!output.Install(files, options.writeCompanion ? &companion : nullptr, error)) {
    summary->writeFailed = true;
    return false;
  }
  summary->words = dictionary.words.size();
  summary->phrases = dictionary.phrases.size();
  summary->chinese = dictionary.chinese.size();
  summary->links = 0;
  for (const WordEntry& word : dictionary.words) summary->links += word.links.size();
  return true;
}

bool FinishInstall(const std::string& directory, const BuildOptions& options,
                   std::vector<std::string>* notes, std::string* error) {
  OutputFolder output;
  const bool opened = output.Open(directory, options.onWait, error);
  *notes = output.notes();
  return opened;
}

}  // namespace vokadic::writer

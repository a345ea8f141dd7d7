#include "data_files/folder_probe.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "data_files/data_files.h"
#include "data_files/table_groups.h"
#include "writer/install.h"

namespace vokadic::data_files {
namespace {

namespace fs = std::filesystem;

// Problems named in the message before the rest are only counted.
constexpr size_t kProblemsShown = 3;

struct TableFiles {
  FileSlot table, pointers;
  writer::TableShape shape;
  int64_t EntryCounts::*count;
};
constexpr TableFiles kTables[] = {
    {kWordTable, kWordPointers, writer::kScrambledEnglishShape, &EntryCounts::words},
    {kPhraseTable, kPhrasePointers, writer::kPlainEnglishShape, &EntryCounts::phrases},
    {kChineseTable, kChinesePointers, writer::kChineseShape, &EntryCounts::chinese},
};

std::string ReadHead(const fs::path& path) {
  std::string head(kGroupTableBytes, '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(head.data(), kGroupTableBytes);
  head.resize(static_cast<size_t>(in.gcount()));
  return head;
}

}  // namespace

bool InstallWasCutShort(const std::string& directory, std::string* why) {
  std::error_code failure;
  if (!fs::exists(fs::symlink_status(fs::path(directory) / writer::kInstallMarkerName, failure))) {
    return false;
  }
  *why = directory + " holds an unfinished install (" + writer::kInstallMarkerName +
         "): a build was cut short while replacing its data files, which may be a mix of two "
         "dictionaries; '" + writer::kFinishInstallCommand + " " + directory +
         "' finishes it (or build the dictionary again)";
  return true;
}

bool ProbeDictionaryFolder(const std::string& directory, std::string* why) {
  EntryCounts ignored;
  return ProbeDictionaryFolder(directory, why, &ignored);
}

bool ProbeDictionaryFolder(const std::string& directory, std::string* why, EntryCounts* counts) {
  if (!IsFolder(directory, why)) return false;
  if (InstallWasCutShort(directory, why)) return false;
  std::vector<std::string> missing;
  int64_t sizes[kDataFileCount] = {};
  for (size_t i = 0; i < kDataFileCount; ++i) {
    // One stat a file: a fresh process's whole lookup costs little more
    // than these calls.
    struct stat about {};
    const std::string path = (fs::path(directory) / kDataFileNames[i]).string();
    if (stat(path.c_str(), &about) != 0 || !S_ISREG(about.st_mode)) {
      missing.push_back(kDataFileNames[i]);
      continue;
    }
    sizes[i] = static_cast<int64_t>(about.st_size);
  }
  if (!missing.empty()) {
    *why = directory + " does not hold a dictionary: ";
    for (size_t i = 0; i < missing.size(); ++i) *why += (i ? ", " : "") + missing[i];
    *why += missing.size() == 1 ? " is missing" : " are missing";
    return false;
  }

  Problems problems;
  int64_t entries = 0;
  for (const TableFiles& t : kTables) {
    TableGroups groups;
    const char* name = kDataFileNames[t.table];
    if (!ReadTableGroups(ReadHead(fs::path(directory) / name), sizes[t.table], t.shape, name,
                         &groups, &problems)) {
      continue;
    }
    entries += groups.TotalEntries();
    counts->*t.count = groups.TotalEntries();
    const int64_t records = sizes[t.pointers] / kPointerRecordBytes;
    if (records < groups.TotalEntries()) {
      problems.Error(kDataFileNames[t.pointers], kWholeFile,
                     "holds " + std::to_string(records) + " records for " +
                         std::to_string(groups.TotalEntries()) + " entries");
    }
  }
  if (problems.errors() == 0 && entries > 0) return true;
  *why = directory + " does not hold a usable dictionary";
  if (problems.errors() == 0) {
    *why += ": its tables are empty";
    return false;
  }
  size_t shown = 0;
  for (const Problem& problem : problems.all()) {
    if (problem.severity != Severity::kError || shown == kProblemsShown) continue;
    *why += "\n  " + FormatProblem(problem);
    ++shown;
  }
  if (problems.errors() > shown) {
    *why += "\n  (and " + std::to_string(problems.errors() - shown) + " more)";
  }
  *why += "\n  vokadic-check " + directory + " lists every problem";
  return false;
}

}  // namespace vokadic::data_files

// vokadic-check DIR: checks a dictionary's twelve files against the format,
// prints every problem with its file and offset, and the size of each
// table. Exit status 0: no errors; 1: errors found (or an install into DIR
// was cut short); 2: usage; 3: the report could not be written.
#include <cstdio>
#include <string>

#include "audit/tool_main.h"

namespace {

constexpr char kProgram[] = "vokadic-check";
constexpr int kClean = 0;
constexpr int kFaulty = 1;

}  // namespace

int main(int argc, char** argv) {
  using namespace vokadic;
  output::GuardStandardStreams();
  CLI::App app{"Checks a dictionary's twelve VOKADIC?.DAT files against the data format.",
               "vokadic-check"};
  std::string directory;
  bool quiet = false;
  app.add_option("DIR", directory, "Folder that holds the data files")->required();
  app.add_flag("-q,--quiet", quiet, "Print only the problems, not the table counts");
  app.footer("Each problem is printed as\n"
             "  error: FILE offset N: what is wrong\n"
             "where N is the byte offset in FILE. Warnings do not change answers and do\n"
             "not count for the exit status: 0 without errors, 1 with, 2 on bad usage,\n"
             "3 when the report cannot be written.");
  app.set_version_flag("--version", "vokadic-check " VOKADIC_VERSION);
  if (const auto status = audit::ParseToolArguments(app, argc, argv)) return *status;
  audit::Audit audit;
  if (const auto refused = audit::AuditFolder(kProgram, directory, kFaulty, &audit)) return *refused;
  for (const data_files::Problem& problem : audit.problems.all()) {
    std::printf("%s\n", data_files::FormatProblem(problem).c_str());
  }
  if (!quiet) {
    const data_files::TableCounts& c = audit.counts;
    std::printf("%s  headwords      %lld\n", kWordTableFile, static_cast<long long>(c.words));
    std::printf("%s  phrases        %lld\n", kPhraseTableFile, static_cast<long long>(c.phrases));
    std::printf("%s  Chinese words  %lld\n", kChineseTableFile, static_cast<long long>(c.chinese));
    std::printf("%s  phrase links   %lld\n", kWordDirectoryFile, static_cast<long long>(c.links));
  }
  const size_t errors = audit.problems.errors();
  const size_t warnings = audit.problems.warnings();
  std::printf("%s: %zu error%s, %zu warning%s\n", directory.c_str(), errors,
              errors == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s");
  if (!output::FinishStandardOutput(kProgram)) return output::kWriteErrorStatus;
  return errors == 0 ? kClean : kFaulty;
}

// vokadic-dump DIR [-o FILE]: writes a dictionary back out as the UTF-8
// source that vokadic-build compiles, so that compiling the dump gives the
// same data files. Exit status 0: written; 1: the dictionary cannot be
// dumped; 2: usage; 3: the source could not be written (to standard output
// or FILE).
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "audit/tool_main.h"
#include "export/source_text.h"

namespace {

constexpr char kProgram[] = "vokadic-dump";
constexpr int kWritten = 0;
constexpr int kNotDumped = 1;

}  // namespace

int main(int argc, char** argv) {
  using namespace vokadic;
  output::GuardStandardStreams();
  CLI::App app{"Writes a dictionary's data files back out as vokadic-build source (UTF-8).",
               "vokadic-dump"};
  std::string directory, output;
  app.add_option("DIR", directory, "Folder that holds the data files")->required();
  app.add_option("-o,--output", output, "File to write (default: standard output)");
  app.footer("Example:\n"
             "  vokadic-dump lib/ -o copy.vokadic && vokadic-build copy.vokadic -o rebuilt/\n"
             "A dictionary with errors (see vokadic-check) is not dumped.\n"
             "Exit status: 0 written, 1 not dumped, 2 bad usage, 3 the source could not\n"
             "be written.");
  app.set_version_flag("--version", "vokadic-dump " VOKADIC_VERSION);
  if (const auto status = audit::ParseToolArguments(app, argc, argv)) return *status;
  audit::Audit audit;
  if (const auto refused = audit::AuditFolder(kProgram, directory, kNotDumped, &audit)) return *refused;
  for (const data_files::Problem& problem : audit.problems.all()) {
    std::fprintf(stderr, "%s\n", data_files::FormatProblem(problem).c_str());
  }
  if (audit.problems.errors() != 0) {
    std::fprintf(stderr, "vokadic-dump: %s does not hold a sound dictionary; nothing written\n",
                 directory.c_str());
    return kNotDumped;
  }
  std::string source;
  std::vector<std::string> errors, warnings;
  const bool written =
      dump::WriteSourceText(audit.dictionary, directory, &source, &errors, &warnings);
  for (const std::string& line : errors) std::fprintf(stderr, "error: %s\n", line.c_str());
  for (const std::string& line : warnings) std::fprintf(stderr, "warning: %s\n", line.c_str());
  if (!written) {
    std::fprintf(stderr, "vokadic-dump: the source cannot carry these entries; nothing written\n");
    return kNotDumped;
  }
  if (output.empty()) {
    std::fwrite(source.data(), 1, source.size(), stdout);
    return output::FinishStandardOutput(kProgram) ? kWritten : output::kWriteErrorStatus;
  }
  FILE* out = std::fopen(output.c_str(), "wb");
  if (out == nullptr) return output::ReportWriteError(kProgram, output, errno);
  errno = 0;
  const bool whole = std::fwrite(source.data(), 1, source.size(), out) == source.size() &&
                     output::StreamIsWhole(out);
  const int why = errno;
  if (std::fclose(out) != 0 || !whole) {
    return output::ReportWriteError(kProgram, output, why != 0 ? why : errno);
  }
  return kWritten;
}

// vokadic-dump DIR [-o FILE]: writes a dictionary back out as the UTF-8
// source that vokadic-build compiles, so that compiling the dump gives the
// same data files. Exit status 0: written; 1: the dictionary cannot be
// dumped; 2: usage.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "audit/tool_main.h"
#include "audit/source_text.h"

namespace {

constexpr int kWritten = 0;
// Shared by three refusals: an unfinished install, a dictionary with errors, and entries the
// source cannot carry.
constexpr int kNotDumped = 1;

}  // namespace

int main(int argc, char** argv) {
  using namespace vokadic;
  CLI::App app{"Writes a dictionary's data files back out as vokadic-build source (UTF-8).",
               "vokadic-dump"};
  std::string directory, output;
  app.add_option("DIR", directory, "Folder that holds the data files")->required();
  app.add_option("-o,--output", output, "File to write (default: standard output)");
  app.footer("Example:\n"
             "  vokadic-dump lib/ -o copy.vokadic && vokadic-build copy.vokadic -o rebuilt/\n"
             "A dictionary with errors (see vokadic-check) is not dumped.");
  if (const auto status = audit::ParseToolArguments(app, argc, argv)) return *status;
  audit::Audit audit;
  if (!audit::AuditFolder("vokadic-dump", directory, &audit)) return audit::kUsageStatus;
  for (const audit::Problem& problem : audit.problems.all()) {
    std::fprintf(stderr, "%s\n", audit::FormatProblem(problem).c_str());
  }
  if (audit.problems.errors() != 0) {
    std::fprintf(stderr, "vokadic-dump: %s does not hold a sound dictionary; nothing written\n",
                 directory.c_str());
    return kNotDumped;
  }
  std::string source;
  std::vector<std::string> errors, warnings;
  const bool written =
      audit::WriteSourceText(audit.dictionary, directory, &source, &errors, &warnings);
  for (const std::string& line : errors) std::fprintf(stderr, "error: %s\n", line.c_str());
  for (const std::string& line : warnings) std::fprintf(stderr, "warning: %s\n", line.c_str());
  if (!written) {
    std::fprintf(stderr, "vokadic-dump: the source cannot carry these entries; nothing written\n");
    return kNotDumped;
  }
  if (output.empty()) {
    std::fwrite(source.data(), 1, source.size(), stdout);
    return std::fflush(stdout) == 0 ? kWritten : kNotDumped;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(source.data(), static_cast<std::streamsize>(source.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "vokadic-dump: cannot write %s\n", output.c_str());
    return kNotDumped;
  }
  return kWritten;
}

// The steps vokadic-check and vokadic-dump (tools/export) share: reading
// the command line and auditing the dictionary folder it names.
#ifndef VOKADIC_TOOLS_AUDIT_TOOL_MAIN_H_
#define VOKADIC_TOOLS_AUDIT_TOOL_MAIN_H_

#include <cstdio>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "audit/audit.h"
#include "data_files/data_files.h"
#include "output/tool_output.h"

namespace vokadic::audit {

// Exit status for bad usage, and for a DIR that is no folder.
inline constexpr int kUsageStatus = 2;

// Parses the command line. Returns the status to exit with (0 after
// --help, kUsageStatus on bad usage), or nothing to go on.
inline std::optional<int> ParseToolArguments(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : kUsageStatus;
  }
  return std::nullopt;
}

// Reads and audits the dictionary in `directory`, its files all of one
// installed dictionary. Otherwise tells why on standard error and returns
// the status to exit with: kUsageStatus when `directory` is not a folder,
// `notWholeStatus` when an install into it is under way or was cut short
// (its files are not to be read).
inline std::optional<int> AuditFolder(const char* tool, const std::string& directory,
                                      int notWholeStatus, Audit* audit) {
  data_files::DataFiles files;
  std::string error;
  const data_files::Loaded loaded = data_files::LoadDataFiles(directory, &files, &error);
  if (loaded != data_files::Loaded::kRead) {
    std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    return loaded == data_files::Loaded::kNoFolder ? kUsageStatus : notWholeStatus;
  }
  *audit = AuditDictionary(files);
  return std::nullopt;
}

}  // namespace vokadic::audit

#endif  // VOKADIC_TOOLS_AUDIT_TOOL_MAIN_H_

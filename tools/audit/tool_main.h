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
#include "data_files/folder_probe.h"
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

// True, after telling why on standard error, when an install into
// `directory` was cut short: its files are not to be read.
inline bool RefuseUnfinishedInstall(const char* tool, const std::string& directory) {
  std::string why;
  if (!data_files::InstallWasCutShort(directory, &why)) return false;
  std::fprintf(stderr, "%s: %s\n", tool, why.c_str());
  return true;
}

// Reads and audits the dictionary in `directory`. False, after telling
// why on standard error, when `directory` is not a folder.
inline bool AuditFolder(const char* tool, const std::string& directory,
                          Audit* audit) {
  data_files::DataFiles files;
  std::string error;
  if (!data_files::LoadDataFiles(directory, &files, &error)) {
    std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    return false;
  }
  *audit = AuditDictionary(files);
  return true;
}

}  // namespace vokadic::audit

#endif  // VOKADIC_TOOLS_AUDIT_TOOL_MAIN_H_

// The steps vokadic-check and vokadic-dump share: reading the command line
// and inspecting the dictionary folder it names.
#ifndef VOKADIC_TOOLS_INSPECT_TOOL_MAIN_H_
#define VOKADIC_TOOLS_INSPECT_TOOL_MAIN_H_

#include <cstdio>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "inspect/data_files.h"
#include "inspect/inspection.h"

namespace vokadic::inspect {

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

// Reads and inspects the dictionary in `directory`. False, after telling
// why on standard error, when `directory` is not a folder.
inline bool InspectFolder(const char* tool, const std::string& directory,
                          Inspection* inspection) {
  DataFiles files;
  std::string error;
  if (!LoadDataFiles(directory, &files, &error)) {
    std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    return false;
  }
  *inspection = InspectDictionary(files);
  return true;
}

}  // namespace vokadic::inspect

#endif  // VOKADIC_TOOLS_INSPECT_TOOL_MAIN_H_

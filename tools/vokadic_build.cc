// vokadic-build SOURCE... -o DIR: compiles dictionary sources into the
// twelve data files in DIR. docs/source-format.md describes the sources.
// Exit status 0: built; 1: not built (DIR keeps what it held); 2: usage;
// 3: the data files or the summary could not be written.
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "output/tool_output.h"
#include "text/search/build_option.h"
#include "writer/build_dictionary.h"
#include "writer/install.h"

namespace {

constexpr char kProgram[] = "vokadic-build";
constexpr int kBuilt = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;  // as every vokadic tool exits on bad usage

void SayWaiting(const std::string& folder) {
  std::fprintf(stderr, "%s: waiting for another build into %s to finish\n", kProgram,
               folder.c_str());
}

void PrintNotes(const std::vector<std::string>& notes) {
  for (const std::string& note : notes) std::fprintf(stderr, "%s: %s\n", kProgram, note.c_str());
}

// The signals that end a build from outside (the terminal, a service
// manager, a timeout). An interrupted build leaves no staging folder
// behind, unless its files had begun to move.
constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void OnInterruption(int signal) {
  vokadic::writer::RemoveStagingOnSignal();
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, nullptr);
  raise(signal);
}

void CatchInterruptions() {
  struct sigaction action {};
  action.sa_handler = OnInterruption;
  sigemptyset(&action.sa_mask);
  for (const int signal : kInterruptions) {
    struct sigaction previous {};
    // A signal the caller chose to ignore stays ignored.
    if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_DFL) {
      sigaction(signal, &action, nullptr);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  vokadic::output::GuardStandardStreams();
  CatchInterruptions();
  CLI::App app{"Compiles dictionary sources into the twelve VOKADIC?.DAT data files.", kProgram};
  std::vector<std::string> sources;
  std::string output;
  bool quiet = false, finish = false, searchIndex = false;
  std::string installFrom, useOrder;
  vokadic::writer::BuildOptions options;
  options.onWait = SayWaiting;
  app.add_option("sources", sources, "Dictionary source files (UTF-8), merged in order")
      ->check(CLI::ExistingFile);
  app.add_option("-o,--output", output, "Folder that receives the data files")->required();
  app.add_flag("-q,--quiet", quiet, "Print nothing when the build succeeds");
  app.add_flag("--allow-empty", options.allowEmpty,
               "Install a dictionary even when the sources hold no entries");
  app.add_flag("--finish", finish,
               "Only finish an install into the folder that was cut short (no sources)");
  app.add_option("--install-from", installFrom,
                 "Only install the dictionary already built in DIR (its data files, then its "
                 "text files) into the folder, as a build installs its own (no sources)")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory);
  app.add_flag("--search-index", searchIndex,
               "Also write the full-text search index (search.sqlite) beside the data files");
  app.add_option("--use-order", useOrder,
                 "--search-index: rank by the keys of FILE, most used first, one a line")
      ->check(CLI::ExistingFile)->type_name("FILE");
  app.set_version_flag("--version", std::string(kProgram) + " " VOKADIC_VERSION);
  app.footer("Exit status: 0 built, 1 not built (the folder keeps what it held), 2 bad\n"
             "usage, 3 the data files or the summary could not be written.");
  try {
    app.parse(argc, argv);
    const bool noSources = finish || !installFrom.empty();
    if (finish && !installFrom.empty()) throw CLI::ValidationError("--finish and --install-from are two modes");
    if (noSources && !sources.empty()) {
      throw CLI::ValidationError(std::string(finish ? "--finish" : "--install-from") + " takes no sources");
    }
    if (!noSources && sources.empty()) throw CLI::RequiredError("sources");
  } catch (const CLI::ParseError& e) {
    // Help and --version exit 0, a usage error 2.
    return app.exit(e) == 0 ? kBuilt : kUsage;
  }

  std::string error;
  if (searchIndex && !vokadic::search::AskForSearchIndex(useOrder, &options, &error)) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return kFailed;
  }
  if (finish) {
    std::vector<std::string> notes;
    const bool finished = vokadic::writer::FinishInstall(output, options, &notes, &error);
    PrintNotes(notes);
    if (!finished) {
      std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
      return kFailed;
    }
    if (notes.empty() && !quiet) std::printf("%s: nothing to finish in %s\n", kProgram,
                                             output.c_str());
    return vokadic::output::FinishStandardOutput(kProgram) ? kBuilt
                                                           : vokadic::output::kWriteErrorStatus;
  }

  if (!installFrom.empty()) {
    std::vector<std::string> notes;
    const bool installed = vokadic::writer::InstallBuiltFolder(installFrom, output, SayWaiting, &notes, &error);
    PrintNotes(notes);
    if (!installed) {
      std::fprintf(stderr, "%s: %s\n%s: not installed\n", kProgram, error.c_str(), kProgram);
      return kFailed;
    }
    if (!quiet) std::printf("%s: %s installed in %s\n", kProgram, installFrom.c_str(), output.c_str());
    return vokadic::output::FinishStandardOutput(kProgram) ? kBuilt
                                                           : vokadic::output::kWriteErrorStatus;
  }

  vokadic::writer::BuildSummary summary;
  const bool built = vokadic::writer::BuildDictionary(sources, output, options, &summary, &error);
  PrintNotes(summary.notes);
  for (const std::string& warning : summary.warnings) {
    std::fprintf(stderr, "warning: %s\n", warning.c_str());
  }
  if (!built) {
    std::fprintf(stderr, "%s\n%s: build failed\n", error.c_str(), kProgram);
    return summary.writeFailed ? vokadic::output::kWriteErrorStatus : kFailed;
  }
  if (!quiet) {
    std::printf("%s: %zu headwords, %zu phrases, %zu Chinese words, %zu phrase links -> %s\n",
                kProgram, summary.words, summary.phrases, summary.chinese, summary.links,
                output.c_str());
  }
  return vokadic::output::FinishStandardOutput(kProgram) ? kBuilt
                                                         : vokadic::output::kWriteErrorStatus;
}

// vokadic-build SOURCE... -o DIR: compiles dictionary sources into the
// twelve data files in DIR. docs/source-format.md describes the sources.
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "writer/build_dictionary.h"

int main(int argc, char** argv) {
  CLI::App app{"Compiles dictionary sources into the twelve VOKADIC?.DAT data files.",
               "vokadic-build"};
  std::vector<std::string> sources;
  std::string output;
  bool quiet = false;
  app.add_option("sources", sources, "Dictionary source files (UTF-8), merged in order")
      ->required()
      ->check(CLI::ExistingFile);
  app.add_option("-o,--output", output, "Folder that receives the data files")->required();
  app.add_flag("-q,--quiet", quiet, "Print nothing when the build succeeds");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help exits 0; every usage error exits 1, like a failed build.
    return app.exit(e) == 0 ? 0 : 1;
  }

  vokadic::writer::BuildSummary summary;
  std::string error;
  const bool built = vokadic::writer::BuildDictionary(sources, output, &summary, &error);
  for (const std::string& warning : summary.warnings) {
    std::fprintf(stderr, "warning: %s\n", warning.c_str());
  }
  if (!built) {
    std::fprintf(stderr, "%s\nvokadic-build: build failed\n", error.c_str());
    return 1;
  }
  if (!quiet) {
    std::printf("vokadic-build: %zu headwords, %zu phrases, %zu Chinese words, "
                "%zu phrase links -> %s\n",
                summary.words, summary.phrases, summary.chinese, summary.links,
                output.c_str());
  }
  return 0;
}

// The compiler's source input: any bytes as one source file. The parser
// and the writer must not crash, and either report a clear error (one
// "file:line: message" or writer message per problem) or produce data
// files that vokadic-check's audit accepts, holding every entry.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/fuzz_engine.h"
#include "audit/audit.h"
#include "writer/dictionary_writer.h"
#include "writer/link_derivation.h"
#include "writer/source_parser.h"

namespace {

constexpr char kFileName[] = "fuzz.vokadic";

// Every line of a parser error names the file and line it concerns, but
// the count of problems beyond those listed ("(and N more)").
bool EveryLineNamesItsPlace(const std::string& error) {
  const std::string prefix = std::string(kFileName) + ":";
  size_t at = 0;
  while (at < error.size()) {
    size_t end = error.find('\n', at);
    if (end == std::string::npos) end = error.size();
    const std::string_view line(error.data() + at, end - at);
    const bool placed = line.substr(0, prefix.size()) == prefix &&
                        line.size() > prefix.size() + 2;
    const bool more = line.substr(0, 5) == "(and " && line.back() == ')' && end == error.size();
    if (!placed && !more) return false;
    at = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vokadic;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  writer::SourceDictionary source;
  std::string error;
  if (!writer::ParseSource(text, kFileName, &source, &error)) {
    fuzz::Require(!error.empty(), "the parser refused the source without a message");
    fuzz::Require(EveryLineNamesItsPlace(error), "a parser error does not name its line");
    return 0;
  }
  writer::DeriveLinks(&source.dictionary);
  writer::DataFileSet files;
  if (!writer::EncodeDictionary(source.dictionary, &files, &error)) {
    fuzz::Require(!error.empty(), "the writer refused the dictionary without a message");
    return 0;
  }

  data_files::DataFiles read;
  read.bytes = files.files;
  read.present.fill(true);
  const audit::Audit audit = audit::AuditDictionary(read);
  if (audit.problems.errors() != 0) {
    for (const data_files::Problem& problem : audit.problems.all())
      std::fprintf(stderr, "%s\n", data_files::FormatProblem(problem).c_str());
  }
  fuzz::Require(audit.problems.errors() == 0,
                "the check finds errors in a dictionary the compiler wrote");
  const writer::Dictionary& d = source.dictionary;
  size_t links = 0;
  for (const writer::WordEntry& word : d.words) links += word.links.size();
  fuzz::Require(audit.counts.words == static_cast<int64_t>(d.words.size()) &&
                    audit.counts.phrases == static_cast<int64_t>(d.phrases.size()) &&
                    audit.counts.chinese == static_cast<int64_t>(d.chinese.size()) &&
                    audit.counts.links == static_cast<int64_t>(links),
                "the check reads back other entries than the compiler wrote");
  return 0;
}

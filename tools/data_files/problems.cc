#include "data_files/problems.h"

#include <cstdint>

#include "encoding/gb2312_decoder.h"
#include "writer/error_list.h"

namespace vokadic::data_files {
namespace {

// Longest part of a key or text that a message shows.
constexpr size_t kShownBytes = 40;

}  // namespace

void Problems::Error(const char* file, int64_t offset, std::string message) {
  problems_.push_back(Problem{Severity::kError, file, offset, std::move(message)});
  ++errors_;
}

void Problems::Warning(const char* file, int64_t offset, std::string message) {
  problems_.push_back(Problem{Severity::kWarning, file, offset, std::move(message)});
}

std::string FormatProblem(const Problem& problem) {
  std::string line = problem.severity == Severity::kError ? "error: " : "warning: ";
  line += problem.file;
  if (problem.offset != kWholeFile) line += " offset " + std::to_string(problem.offset);
  return line + ": " + problem.message;
}

std::string ShowBytes(const std::string& bytes) {
  const bool cut = bytes.size() > kShownBytes;
  std::string shown = bytes.substr(0, kShownBytes);
  // Chinese text reads better as characters than as \xNN pairs.
  static encoding::Gb2312Decoder decoder;
  std::string utf8;
  size_t badAt = 0;
  bool control = false;
  for (const char c : shown) control = control || static_cast<uint8_t>(c) < 0x20 || c == 0x7F;
  if (!control && decoder.Decode(shown, &utf8, &badAt)) {
    shown = "'" + utf8 + "'";
  } else {
    shown = writer::QuoteBytes(shown);
  }
  return cut ? shown + "..." : shown;
}

}  // namespace vokadic::data_files

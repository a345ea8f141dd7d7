// What a dictionary check finds: each problem with the file and the byte
// offset where it stands.
#ifndef VOKADIC_TOOLS_DATA_FILES_PROBLEMS_H_
#define VOKADIC_TOOLS_DATA_FILES_PROBLEMS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vokadic::data_files {

enum class Severity {
  kError,    // the engine would read wrong bytes, or never reach an entry
  kWarning,  // the format is not followed, but no answer changes
};

// Offset of a problem that concerns a file as a whole.
inline constexpr int64_t kWholeFile = -1;

struct Problem {
  Severity severity;
  std::string file;  // one of the twelve names
  int64_t offset;    // absolute byte offset in `file`, or kWholeFile
  std::string message;
};

class Problems {
 public:
  void Error(const char* file, int64_t offset, std::string message);
  void Warning(const char* file, int64_t offset, std::string message);
  const std::vector<Problem>& all() const { return problems_; }
  size_t errors() const { return errors_; }
  size_t warnings() const { return problems_.size() - errors_; }

 private:
  std::vector<Problem> problems_;
  size_t errors_ = 0;
};

// "error: VOKADIC1.DAT offset 1234: message"
std::string FormatProblem(const Problem& problem);

// A key or text for a message: printable ASCII as it is, other bytes as
// \xNN, in single quotes, cut after a few dozen bytes.
std::string ShowBytes(const std::string& bytes);

}  // namespace vokadic::data_files

#endif  // VOKADIC_TOOLS_DATA_FILES_PROBLEMS_H_

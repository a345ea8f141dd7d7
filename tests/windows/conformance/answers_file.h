// The answers file that carries the Linux library's answers to the Windows
// check: for each fixture folder, the SearchWords calls in the order they
// were made, each with what the library answered. Texts are written in
// hexadecimal, so the file is plain ASCII lines whatever bytes they hold.
#ifndef VOKADIC_TESTS_WINDOWS_CONFORMANCE_ANSWERS_FILE_H_
#define VOKADIC_TESTS_WINDOWS_CONFORMANCE_ANSWERS_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vokadic::conformance {

struct Request {
  std::string source;
  int32_t mode = 0;
  uint32_t flags = 0;
  int32_t size = 0;
  size_t sourceCapacity = 0;  // 0: the source's length + 1
};

struct Answer {
  int32_t result = 0;
  std::string text;       // the destination up to its NUL
  std::string rewritten;  // the source buffer afterwards
  bool untouched = false; // no byte of the destination was written
};

struct Exchange {
  Request request;
  Answer answer;
};

// One dictionary folder (by name, under the answers file's folder) and the
// calls made, in order, to one library loaded beside it.
struct FixtureRun {
  std::string folder;
  std::vector<Exchange> exchanges;
};

std::string FormatAnswers(const std::vector<FixtureRun>& runs);
// Returns false, with `error` naming the line, on a malformed file.
bool ParseAnswers(const std::string& text, std::vector<FixtureRun>* runs,
                  std::string* error);

// "source" → its bytes in hexadecimal, and back.
std::string ToHex(const std::string& bytes);
bool FromHex(const std::string& hex, std::string* bytes);

}  // namespace vokadic::conformance

#endif  // VOKADIC_TESTS_WINDOWS_CONFORMANCE_ANSWERS_FILE_H_

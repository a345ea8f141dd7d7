// Lines of standard input for batch mode, each read into a buffer of
// bounded size: a line longer than any request is skipped to its end
// without being held, however long it is.
#ifndef VOKADIC_TOOLS_HOST_LINE_READER_H_
#define VOKADIC_TOOLS_HOST_LINE_READER_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vokadic::host {

// Far more than the longest request the engine takes (255 GB2312 bytes,
// at most 1.5 times that in UTF-8), so that such a line still gets the
// engine's own message about its length.
inline constexpr size_t kMaxLineBytes = 4096;

enum class LineStatus { kLine, kTooLong, kEnd };

class LineReader {
 public:
  // Reads the descriptor `fd` through a buffer of its own, so that it
  // knows when the next line is not there yet: `beforeWait`, when given,
  // is called before every read that may have to wait for more input
  // (a host flushes its answers there, and only there).
  explicit LineReader(int fd, std::function<void()> beforeWait = {});
  // The next line, without its line feed (and a carriage return before
  // it). kTooLong: the line had more than kMaxLineBytes bytes, and
  // `line` is empty; kEnd: no more input, or a read failed.
  LineStatus Next(std::string* line);
  // True when more input is already read: the next Next need not wait.
  bool HasBuffered() const { return at_ < end_; }

 private:
  // Refills the buffer; false at the end of the input or on an error.
  bool Fill();

  int fd_;
  std::function<void()> beforeWait_;
  std::unique_ptr<char[]> buffer_;
  size_t at_ = 0;
  size_t end_ = 0;
};

// `text` without the spaces and tabs around it: no part of a request, and
// a leading one would leave the engine an empty first word.
std::string TrimSpaces(std::string_view text);

}  // namespace vokadic::host

#endif  // VOKADIC_TOOLS_HOST_LINE_READER_H_

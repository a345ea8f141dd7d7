/*
 * Splits what a descriptor delivers into lines through one fixed buffer. Next takes the bytes
 * between at_ and end_ and calls Fill only when the two meet, so a long line is pieced together
 * from several reads.
 */
#include "host/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vokadic::host {
namespace {

// One read takes this much: a file of lookups in few system calls.
constexpr size_t kBufferBytes = 64 * 1024;

}  // namespace

LineReader::LineReader(int fd, std::function<void()> beforeWait)
    : fd_(fd),
      beforeWait_(std::move(beforeWait)),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferBytes)) {}

bool LineReader::Fill() {
  if (beforeWait_) beforeWait_();
  for (;;) {
    const ssize_t got = read(fd_, buffer_.get(), kBufferBytes);
    if (got < 0 && errno == EINTR) continue;
    at_ = 0;
    // After a failed read both positions are 0, so a further Next tries to read again.
    end_ = got > 0 ? static_cast<size_t>(got) : 0;
    return got > 0;
  }
}

LineStatus LineReader::Next(std::string* line) {
  line->clear();
  bool tooLong = false;
  bool any = false;
  for (;;) {
    if (at_ == end_ && !Fill()) break;
    any = true;
    const char* from = buffer_.get() + at_;
    const size_t available = end_ - at_;
    const void* feed = std::memchr(from, '\n', available);
    const size_t piece =
        feed != nullptr ? static_cast<size_t>(static_cast<const char*>(feed) - from) : available;
    at_ += piece + (feed != nullptr ? 1 : 0);
    if (!tooLong) {
      // A carriage return still counts here: 4096 bytes followed by \r\n are too long.
      if (line->size() + piece > kMaxLineBytes) {
        // The rest is read and dropped, never kept.
        tooLong = true;
        line->clear();
      } else {
        line->append(from, piece);
      }
    }
    if (feed != nullptr) break;
  }
  // Input "a\nb" gives "a", then "b" though no line feed ends it, then kEnd.
  if (!any) return LineStatus::kEnd;
  if (tooLong) return LineStatus::kTooLong;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return LineStatus::kLine;
}

std::string TrimSpaces(std::string_view text) {
  constexpr std::string_view kSpaces = " \t";
  const size_t first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  // For " ab " first is 1 and the last kept index 2, so 2 characters remain.
  return std::string(text.substr(first, text.find_last_not_of(kSpaces) - first + 1));
}

}  // namespace vokadic::host

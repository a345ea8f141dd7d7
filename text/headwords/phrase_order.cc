#include "text/headwords/phrase_order.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "text/output/answer.h"

namespace vokadic::text {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlank = " \t\r";
constexpr char kComment = '#';
// What a read takes at a time once the size fstat gave is filled.
constexpr size_t kChunkBytes = 64 * 1024;

std::string_view Trimmed(std::string_view line) {
  const size_t first = line.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(kBlank) - first + 1);
}

// Up to `most` bytes of the open file `fd` into `bytes`, room made for
// `expected` at first and more as it comes; false on a read error.
bool ReadUpTo(int fd, size_t most, size_t expected, std::string* bytes) {
  size_t filled = 0;
  bytes->resize(std::min(most, std::max(expected, kChunkBytes)));
  while (filled < most) {
    if (filled == bytes->size()) bytes->resize(std::min(most, filled + std::max(filled, kChunkBytes)));
    const ssize_t got = read(fd, bytes->data() + filled, bytes->size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  bytes->resize(filled);
  return true;
}

}  // namespace

void PhraseOrder::Add(std::string_view phrase) {
  ranks_.emplace(std::string(phrase), static_cast<uint32_t>(ranks_.size()));
}

uint32_t PhraseOrder::Rank(std::string_view phrase) const {
  const auto found = ranks_.find(phrase);
  return found == ranks_.end() ? kUnlisted : found->second;
}

const PhraseOrder& LazyPhraseOrder::Get() const {
  std::call_once(read_, [this] { order_ = ReadPhraseOrder(folder_); });
  return order_;
}

PhraseOrder ParsePhraseOrder(std::string_view text, size_t maxLineBytes) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  PhraseOrder order;
  ForEachLine(text, [&](std::string_view line) {
    if (line.size() > maxLineBytes) return;
    const std::string_view phrase = Trimmed(line);
    if (phrase.empty() || phrase.front() == kComment) return;
    order.Add(phrase);
  });
  return order;
}

PhraseOrder ReadPhraseOrder(const std::string& folder, const PhraseOrderLimits& limits) {
  const std::string path = folder + "/" + kPhraseOrderFileName;
  // Non-blocking, so that opening a FIFO does not wait for a writer; it is
  // then refused as no regular file before anything is read.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat status;
  std::string bytes;
  bool whole = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  if (whole) {
    // A byte past the cap tells a file cut there from one that ends there;
    // the size fstat gives only sizes the buffer, as the file may grow.
    const auto expected = static_cast<size_t>(std::max<off_t>(status.st_size, 0)) + 1;
    whole = ReadUpTo(fd, limits.maxBytes + 1, expected, &bytes);
  }
  close(fd);
  if (!whole) return {};
  if (bytes.size() > limits.maxBytes) {
    // The line the cap cuts is no phrase; the lines before it are whole.
    const size_t lastBreak = std::string_view(bytes).substr(0, limits.maxBytes).rfind('\n');
    bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
  }
  return ParsePhraseOrder(bytes, limits.maxLineBytes);
}

}  // namespace vokadic::text

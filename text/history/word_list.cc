#include "text/history/word_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>

#include "text/output/answer.h"

namespace vokadic::history {
namespace {

constexpr mode_t kFileMode = 0600;

std::string Flat(std::string_view text, size_t most) {
  std::string flat(text.substr(0, std::min(text.size(), most)));
  // Cut at a character's start, not inside a UTF-8 sequence.
  if (flat.size() < text.size()) {
    while (!flat.empty() && (static_cast<unsigned char>(text[flat.size()]) & 0xC0) == 0x80) {
      flat.pop_back();
    }
  }
  std::replace_if(flat.begin(), flat.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
                  ' ');
  return flat;
}

}  // namespace

std::string WordUseLine(const WordUse& use) {
  return std::to_string(use.seconds) + "\t" + Flat(use.word, kMostWordLineBytes / 4) + "\t" +
         Flat(use.sentence, kMostSentenceBytes) + "\n";
}

bool AppendWordUse(const std::string& path, const WordUse& use, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW |
                                        O_NONBLOCK, kFileMode);
  if (fd < 0) {
    *error = "cannot keep the word in " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  const std::string line = WordUseLine(use);
  bool kept = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  if (!kept) {
    *error = path + " is not a regular file; the word list is not kept";
  } else if (static_cast<size_t>(status.st_size) >= kMostWordListBytes) {
    *error = path + " holds " + std::to_string(kMostWordListBytes >> 20) +
             " MiB already; the word list is not kept (move the file away to start anew)";
    kept = false;
  } else if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    *error = "cannot keep the word in " + path + ": " + std::strerror(errno);
    kept = false;
  }
  close(fd);
  return kept;
}

std::vector<WordUse> ParseWordUses(std::string_view text) {
  std::vector<WordUse> uses;
  text::ForEachLine(text, [&](std::string_view line) {
    if (line.size() > kMostWordLineBytes) return;
    const size_t tab = line.find('\t');
    const size_t second = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
    if (second == std::string_view::npos) return;
    WordUse use;
    const auto [end, failure] = std::from_chars(line.data(), line.data() + tab, use.seconds);
    if (failure != std::errc() || end != line.data() + tab || tab + 1 == second) return;
    use.word = std::string(line.substr(tab + 1, second - tab - 1));
    use.sentence = std::string(line.substr(second + 1));
    uses.push_back(std::move(use));
  });
  return uses;
}

bool ReadWordUses(const std::string& path, std::vector<WordUse>* uses, std::string* error) {
  uses->clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    *error = "cannot read the word list " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    *error = path + " is not a regular file";
    return false;
  }
  // Of a longer file, its last kMostWordListBytes: the latest words.
  const off_t size = status.st_size;
  const off_t start = size > static_cast<off_t>(kMostWordListBytes)
                          ? size - static_cast<off_t>(kMostWordListBytes)
                          : 0;
  std::string text(static_cast<size_t>(size - start), '\0');
  size_t filled = 0;
  while (filled < text.size()) {
    const ssize_t got = pread(fd, text.data() + filled, text.size() - filled,
                              start + static_cast<off_t>(filled));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += static_cast<size_t>(got);
  }
  close(fd);
  text.resize(filled);
  if (start > 0) {
    const size_t newline = text.find('\n');
    text.erase(0, newline == std::string::npos ? text.size() : newline + 1);
  }
  *uses = ParseWordUses(text);
  return true;
}

std::vector<WordSummary> Summarize(const std::vector<WordUse>& uses) {
  std::map<std::string, WordSummary> byWord;
  for (const WordUse& use : uses) {
    WordSummary& summary = byWord[use.word];
    if (summary.count == 0) {
      summary.word = use.word;
      summary.first = use.seconds;
    }
    ++summary.count;
    summary.first = std::min(summary.first, use.seconds);
    summary.last = std::max(summary.last, use.seconds);
    if (!use.sentence.empty()) summary.sentence = use.sentence;
  }
  std::vector<WordSummary> summaries;
  for (auto& [word, summary] : byWord) summaries.push_back(std::move(summary));
  std::stable_sort(summaries.begin(), summaries.end(),
                   [](const WordSummary& a, const WordSummary& b) { return a.last > b.last; });
  return summaries;
}

std::string Day(int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  char text[sizeof "YYYY-MM-DD" + 8];
  if (gmtime_r(&time, &parts) == nullptr ||
      std::strftime(text, sizeof text, "%Y-%m-%d", &parts) == 0) {
    return "?";
  }
  return text;
}

}  // namespace vokadic::history

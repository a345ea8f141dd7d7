// Collects the problems found in one pass over a dictionary, so that a
// person fixing a source sees them all at once rather than one per run.
#ifndef VOKADIC_WRITER_ERROR_LIST_H_
#define VOKADIC_WRITER_ERROR_LIST_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vokadic::writer {

class ErrorList {
 public:
  // Beyond this many, only a count of the rest is kept.
  static constexpr size_t kMaxListed = 25;

  void Add(std::string message);
  bool empty() const { return total_ == 0; }
  size_t size() const { return total_; }
  // One problem per line; "(and N more)" when some were not listed.
  std::string Join() const;

 private:
  std::vector<std::string> listed_;
  size_t total_ = 0;
};

// `bytes` for a message: printable ASCII as it is, any other byte as \xNN,
// in single quotes.
std::string QuoteBytes(std::string_view bytes);

}  // namespace vokadic::writer

#endif  // VOKADIC_WRITER_ERROR_LIST_H_

/*
 * Keeps the first kMaxListed messages with a count of all that were added, and joins them into one
 * text for the user.
 */
#include "writer/error_list.h"

#include <cstdint>

namespace vokadic::writer {

void ErrorList::Add(std::string message) {
  ++total_;
  if (listed_.size() < kMaxListed) listed_.push_back(std::move(message));
}

std::string ErrorList::Join() const {
  std::string joined;
  for (const std::string& line : listed_) {
    if (!joined.empty()) joined += '\n';
    joined += line;
  }
  // With 30 problems added, 25 are listed and the last line reads "(and 5 more)".
  if (total_ > listed_.size()) {
    joined += "\n(and " + std::to_string(total_ - listed_.size()) + " more)";
  }
  return joined;
}

std::string QuoteBytes(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "'";
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    // A backslash is escaped too, as \x5C, so that text which merely looks like an escape stays
    // distinguishable.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      quoted += c;
    } else {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xF];
    }
  }
  quoted += '\'';
  return quoted;
}

}  // namespace vokadic::writer

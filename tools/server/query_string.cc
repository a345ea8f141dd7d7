/*
 * Splits a request target at its first "?" and turns the query into a map of decoded names and
 * values. The cuts at "&" and "=" come before decoding, so an escaped "%26" stays part of its
 * value.
 */
#include "server/query_string.h"

namespace vokadic::server {
namespace {

constexpr int kHexBase = 16;
constexpr int kDecimalDigits = 10;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + kDecimalDigits;
  if (c >= 'A' && c <= 'F') return c - 'A' + kDecimalDigits;
  return -1;
}

bool Decode(std::string_view text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      *out += ' ';
    } else if (text[i] != '%') {
      *out += text[i];
    } else {
      // An escape needs two more characters, so "%4" at the end fails. In "%41" the digits 4 and 1
      // give 4 * 16 + 1 = 65, "A".
      if (i + 2 >= text.size()) return false;
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return false;
      *out += static_cast<char>(high * kHexBase + low);
      // Skips the two digits; the loop's own step passes the "%".
      i += 2;
    }
  }
  return true;
}

}  // namespace

bool ParseQuery(std::string_view query, QueryParameters* parameters, std::string* error) {
  parameters->clear();
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    // Lets "a=1&&b=2" and a trailing "&" through.
    if (pair.empty()) continue;
    // Without "=" the whole pair is the name and the value stays empty.
    const size_t equals = pair.find('=');
    std::string name, value;
    if (!Decode(pair.substr(0, equals), &name) ||
        (equals != std::string_view::npos && !Decode(pair.substr(equals + 1), &value))) {
      *error = "bad percent escape in the query";
      return false;
    }
    // Names are compared once decoded, so "a=1&%61=2" gives "a" twice.
    if (!parameters->emplace(name, value).second) {
      *error = "parameter \"" + name + "\" is given twice";
      return false;
    }
  }
  return true;
}

Target SplitTarget(std::string_view target) {
  const size_t question = target.find('?');
  if (question == std::string_view::npos) return {target, {}};
  return {target.substr(0, question), target.substr(question + 1)};
}

}  // namespace vokadic::server

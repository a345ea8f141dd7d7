/*
 * Turns recorded library calls into lines of text and back. FormatAnswers writes a header, then a
 * line for each fixture, followed by a call line and an answer line for each exchange.
 * ParseAnswers has no nesting marks to go by: it hangs each call on the latest fixture and each
 * answer on the latest call, so the order of lines carries the structure. Both sides must keep the
 * same order of fields.
 */
#include "conformance/answers_file.h"

#include <cstdio>
#include <sstream>

namespace vokadic::conformance {
namespace {

// Compared with the whole first line, so changing it makes the reader refuse files written before.
constexpr char kHeader[] = "vokadic-answers 1";
constexpr char kHexDigits[] = "0123456789abcdef";
// An empty text is written as this, so that every field is a word.
constexpr char kEmpty[] = "-";

// The mark cannot be taken for a text, since "-" is not a hexadecimal digit.
std::string Field(const std::string& bytes) {
  return bytes.empty() ? std::string(kEmpty) : ToHex(bytes);
}

// Fails when the line has run out of words as well as on bad hexadecimal.
bool ReadField(std::istringstream& in, std::string* bytes) {
  std::string word;
  if (!(in >> word)) return false;
  if (word == kEmpty) {
    bytes->clear();
    return true;
  }
  return FromHex(word, bytes);
}

// Takes capitals too, although ToHex writes small letters; -1 means not a digit.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ToHex(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type matters: a byte such as 0xC6 held in a signed char would be negative and
  // index outside the digits. Here it gives 12 and 6, written "c6".
  for (unsigned char c : bytes) {
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 0x0F];
  }
  return out;
}

bool FromHex(const std::string& hex, std::string* bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexValue(hex[i]);
    const int low = HexValue(hex[i + 1]);
    // On a bad digit `bytes` keeps the pairs decoded so far, so callers must not use it after a
    // false return.
    if (high < 0 || low < 0) return false;
    *bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

std::string FormatAnswers(const std::vector<FixtureRun>& runs) {
  std::ostringstream out;
  out << kHeader << '\n';
  for (const FixtureRun& run : runs) {
    // The folder is written as it is and read back as one word, so its name must be neither empty
    // nor contain blanks.
    out << "fixture " << run.folder << '\n';
    for (const Exchange& e : run.exchanges) {
      const Request& q = e.request;
      out << "call " << q.mode << ' ' << q.flags << ' ' << q.size << ' '
          << q.sourceCapacity << ' ' << Field(q.source) << '\n';
      out << "answer " << e.answer.result << ' ' << Field(e.answer.text) << ' '
          << Field(e.answer.rewritten) << ' ' << (e.answer.untouched ? 1 : 0) << '\n';
    }
  }
  return out.str();
}

bool ParseAnswers(const std::string& text, std::vector<FixtureRun>* runs,
                  std::string* error) {
  std::istringstream lines(text);
  std::string line;
  size_t number = 0;
  auto fail = [&](const char* why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  if (!std::getline(lines, line) || line != kHeader) return fail("not an answers file");
  ++number;
  // Cleared once the header has been accepted; a later error leaves the runs read up to that line.
  runs->clear();
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "fixture") {
      FixtureRun run;
      if (!(in >> run.folder)) return fail("fixture without a folder");
      runs->push_back(run);
    } else if (kind == "call") {
      if (runs->empty()) return fail("call before any fixture");
      Exchange e;
      if (!(in >> e.request.mode >> e.request.flags >> e.request.size >>
            e.request.sourceCapacity) ||
          !ReadField(in, &e.request.source))
        return fail("malformed call");
      runs->back().exchanges.push_back(e);
    } else if (kind == "answer") {
      // The call line has already made the exchange, and this line fills in its answer.
      if (runs->empty() || runs->back().exchanges.empty()) return fail("answer without a call");
      Answer& a = runs->back().exchanges.back().answer;
      int untouched = 0;
      if (!(in >> a.result) || !ReadField(in, &a.text) || !ReadField(in, &a.rewritten) ||
          !(in >> untouched))
        return fail("malformed answer");
      a.untouched = untouched != 0;
    } else if (!kind.empty()) {
      // A blank line leaves `kind` empty and is passed over.
      return fail("unknown line");
    }
  }
  return true;
}

}  // namespace vokadic::conformance

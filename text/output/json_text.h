// One line of JSON written straight into a string, as nlohmann's dump()
// writes it compact with UTF-8 kept as it is (the form of every JSON
// object the tools print), without building the tree first: a report with
// hundreds of related phrases is made in one pass and a few allocations.
#ifndef VOKADIC_TOOLS_FRONTEND_JSON_TEXT_H_
#define VOKADIC_TOOLS_FRONTEND_JSON_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/utf8.h"

namespace vokadic::text {

// Whether `text` is well-formed UTF-8, as the JSON tree's writer checks it.
using encoding::IsUtf8;

class JsonText {
 public:
  // Opens and closes objects and arrays; a key, then its value, inside an
  // object. Commas are put in as needed. A key is a plain name, with
  // nothing in it that JSON escapes.
  JsonText& Open() { return OpenWith('{'); }
  JsonText& Close() { return CloseWith('}'); }
  JsonText& OpenArray() { return OpenWith('['); }
  JsonText& CloseArray() { return CloseWith(']'); }
  JsonText& Key(std::string_view key);
  // Values. A string must be UTF-8 (IsUtf8); it is escaped as the tree's
  // writer escapes it.
  JsonText& String(std::string_view text);
  JsonText& Bool(bool value);
  JsonText& Number(int64_t value);
  JsonText& Strings(const std::vector<std::string>& texts);

  // Room for `bytes` of JSON, so that a long report is not copied as it
  // grows.
  void Reserve(size_t bytes) { out_.reserve(bytes); }
  std::string Take() { return std::move(out_); }

 private:
  void BeforeValue();
  // Appends the escape of a byte that needs one.
  void Escape(char c);
  JsonText& OpenWith(char bracket);
  JsonText& CloseWith(char bracket);

  std::string out_;
  // Whether something has been written in the object or array now open;
  // a byte each rather than a bit, as one is looked at for every value.
  std::vector<uint8_t> filled_;
  bool afterKey_ = false;
};

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_JSON_TEXT_H_

#include "text/output/json_text.h"

#include <cstdio>

#include "encoding/byte_words.h"

namespace vokadic::text {
namespace {

constexpr unsigned char kLastControl = 0x1F;

bool NeedsEscape(unsigned char byte) { return byte == '"' || byte == '\\' || byte <= kLastControl; }

// The bytes JSON escapes, eight at a time, as answers' Chinese glosses run
// long between their tabs and line breaks.
uint64_t Escaped(uint64_t word) {
  using namespace byte_words;
  return BytesBelow(word, kLastControl + 1) | BytesEqual(word, '"') | BytesEqual(word, '\\');
}

}  // namespace

void JsonText::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!filled_.empty()) {
    if (filled_.back()) out_ += ',';
    filled_.back() = 1;
  }
}

JsonText& JsonText::OpenWith(char bracket) {
  BeforeValue();
  out_ += bracket;
  filled_.push_back(0);
  return *this;
}

JsonText& JsonText::CloseWith(char bracket) {
  out_ += bracket;
  filled_.pop_back();
  return *this;
}

JsonText& JsonText::Key(std::string_view key) {
  BeforeValue();
  // A name of the report's own: nothing in it to escape.
  out_.append(1, '"').append(key).append("\":");
  afterKey_ = true;
  return *this;
}

void JsonText::Escape(char c) {
  switch (c) {
    case '"': out_ += "\\\""; break;
    case '\\': out_ += "\\\\"; break;
    case '\b': out_ += "\\b"; break;
    case '\f': out_ += "\\f"; break;
    case '\n': out_ += "\\n"; break;
    case '\r': out_ += "\\r"; break;
    case '\t': out_ += "\\t"; break;
    default: {
      char escape[sizeof "\\u0000"];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out_ += escape;
    }
  }
}

JsonText& JsonText::String(std::string_view text) {
  BeforeValue();
  out_.reserve(out_.size() + text.size() + 2);
  out_ += '"';
  size_t plain = 0;  // where the run of bytes that need no escape began
  const auto nextEscape = [&text](size_t from) {
    return byte_words::NextMarked<Escaped, NeedsEscape>(text, from);
  };
  for (size_t at = nextEscape(0); at < text.size(); at = nextEscape(plain)) {
    out_.append(text.data() + plain, at - plain);
    Escape(text[at]);
    plain = at + 1;
  }
  out_.append(text.data() + plain, text.size() - plain);
  out_ += '"';
  return *this;
}

JsonText& JsonText::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

JsonText& JsonText::Number(int64_t value) {
  BeforeValue();
  out_ += std::to_string(value);
  return *this;
}

JsonText& JsonText::Strings(const std::vector<std::string>& texts) {
  OpenArray();
  for (const std::string& text : texts) String(text);
  return CloseArray();
}

}  // namespace vokadic::text

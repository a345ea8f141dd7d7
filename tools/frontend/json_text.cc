#include "frontend/json_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vokadic::frontend {
namespace {

constexpr unsigned char kLastControl = 0x1F;
constexpr unsigned char kFirstNonAscii = 0x80;
// Bytes looked at together when skipping what needs no escape, or runs of
// ASCII: every byte of a block is looked at without stopping at the first,
// a loop the compiler makes into vector instructions.
// Small, as answers break their lines and tabs their phrases every few
// dozen bytes and mix ASCII with Chinese.
constexpr size_t kBlockBytes = 16;

// The bytes a JSON string escapes: one look-up a byte, where answers'
// short phrases and glosses and their tabs and line breaks are looked at
// byte by byte.
constexpr size_t kByteValues = 256;
constexpr std::array<bool, kByteValues> kEscaped = [] {
  std::array<bool, kByteValues> escaped{};
  for (size_t c = 0; c <= kLastControl; ++c) escaped[c] = true;
  escaped['"'] = true;
  escaped['\\'] = true;
  return escaped;
}();

bool NeedsEscape(char c) { return kEscaped[static_cast<unsigned char>(c)]; }

// Without || : the compiler makes only a branch-free loop into vector
// instructions.
bool AnyNeedsEscape(const char* block) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(block);
  uint8_t any = 0;
  for (size_t i = 0; i < kBlockBytes; ++i) {
    const uint8_t byte = bytes[i];
    any |= static_cast<uint8_t>((byte == '"') | (byte == '\\') | (byte <= kLastControl));
  }
  return any != 0;
}

// Eight bytes at a time in a word: no byte has its top bit set.
bool AllAscii(const char* block) {
  constexpr uint64_t kTopBits = 0x8080808080808080;
  uint64_t any = 0;
  for (size_t i = 0; i < kBlockBytes; i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, block + i, sizeof word);
    any |= word;
  }
  return (any & kTopBits) == 0;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0.
size_t SequenceLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  // The bounds test comes first, so a sequence cut off by the end of the text gives 0 instead of a
  // read past it.
  const auto continues = [&](size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return at + i < text.size() && byte(i) >= low && byte(i) <= high;
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return continues(1) ? 2 : 0;
  if (lead == 0xE0) return continues(1, 0xA0) && continues(2) ? 3 : 0;
  // ED A0 80 would decode to the surrogate U+D800, so the second byte stops at 9F here.
  if (lead == 0xED) return continues(1, 0x80, 0x9F) && continues(2) ? 3 : 0;
  if (lead >= 0xE1 && lead <= 0xEF) return continues(1) && continues(2) ? 3 : 0;
  if (lead == 0xF0) return continues(1, 0x90) && continues(2) && continues(3) ? 4 : 0;
  if (lead >= 0xF1 && lead <= 0xF3) return continues(1) && continues(2) && continues(3) ? 4 : 0;
  if (lead == 0xF4) return continues(1, 0x80, 0x8F) && continues(2) && continues(3) ? 4 : 0;
  return 0;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    // A run of ASCII: a block at a time while it lasts, then byte by byte.
    while (text.size() - at >= kBlockBytes && AllAscii(text.data() + at)) at += kBlockBytes;
    while (at < text.size() && static_cast<unsigned char>(text[at]) < kFirstNonAscii) ++at;
    if (at == text.size()) break;
    const size_t length = SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// A value after a key takes no comma, as the key has already placed it: Key("a"), Number(1),
// Key("b") in an object write "a":1,"b":. At the top level filled_ is empty and no comma is added.
void JsonText::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!filled_.empty()) {
    if (filled_.back()) out_ += ',';
    filled_.back() = true;
  }
}

JsonText& JsonText::OpenWith(char bracket) {
  BeforeValue();
  out_ += bracket;
  filled_.push_back(false);
  return *this;
}

JsonText& JsonText::CloseWith(char bracket) {
  out_ += bracket;
  filled_.pop_back();
  return *this;
}

JsonText& JsonText::Key(std::string_view key) {
  String(key);
  out_ += ':';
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
  size_t i = 0;
  while (i < text.size()) {
    // Most blocks of an answer need no escape and are passed over whole.
    if (text.size() - i >= kBlockBytes && !AnyNeedsEscape(text.data() + i)) {
      i += kBlockBytes;
      continue;
    }
    for (const size_t end = std::min(text.size(), i + kBlockBytes); i < end; ++i) {
      if (!NeedsEscape(text[i])) continue;
      out_.append(text.data() + plain, i - plain);
      plain = i + 1;
      Escape(text[i]);
    }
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

}  // namespace vokadic::frontend

#include "frontend/across_character.h"

#include <optional>

#include "frontend/lookalikes.h"
#include "frontend/text_fold.h"
#include "writer/gb2312.h"

namespace vokadic::frontend {
namespace {

constexpr size_t kCharacterBytes = 2;
constexpr unsigned char kFirstDoubleByte = 0xA1;

class Gb2312Order {
 public:
  // `text` in GB2312, or nothing when it has no GB2312 form.
  std::optional<std::string> Bytes(std::string_view text) {
    std::string out, ignored;
    if (!encoder_.Encode(ToGb2312Forms(text), &out, &ignored)) return std::nullopt;
    return out;
  }
  // The two bytes of a character GB2312 writes in two, else nothing.
  std::optional<std::string> Character(char32_t c) {
    std::optional<std::string> bytes = Bytes(ToUtf8(std::u32string(1, c)));
    if (!bytes || bytes->size() != kCharacterBytes ||
        static_cast<unsigned char>((*bytes)[0]) < kFirstDoubleByte) {
      return std::nullopt;
    }
    return bytes;
  }

 private:
  writer::Gb2312Encoder encoder_;
};

}  // namespace

std::string AcrossFirstCharacter(const HeadwordIndex& index, std::string_view word, bool after) {
  const std::u32string chars = CodePoints(word);
  if (chars.empty()) return {};
  Gb2312Order order;
  const std::optional<std::string> from = order.Character(chars[0]);
  if (!from) return {};

  // The nearest first character on the chosen side; the list is in key
  // order, so the words of one first character stand together.
  std::optional<char32_t> nearest;
  std::string nearestBytes;
  char32_t previous = 0;
  for (const Headword& headword : index.sorted()) {
    const std::u32string first = CodePoints(headword.text.substr(0, 4));
    if (first.empty() || first[0] == previous) continue;
    previous = first[0];
    const std::optional<std::string> bytes = order.Character(first[0]);
    if (!bytes || (after ? *bytes <= *from : *bytes >= *from)) continue;
    if (!nearest || (after ? *bytes < nearestBytes : *bytes > nearestBytes)) {
      nearest = first[0];
      nearestBytes = *bytes;
    }
  }
  if (!nearest) return {};

  // Its first (or last) word in byte order, as the engine's list has them.
  const std::string initial = ToUtf8(std::u32string(1, *nearest));
  std::string best, bestBytes;
  for (const Headword& headword : index.sorted()) {
    if (headword.text.compare(0, initial.size(), initial) != 0) continue;
    const std::optional<std::string> bytes = order.Bytes(headword.text);
    if (!bytes) continue;
    if (best.empty() || (after ? *bytes < bestBytes : *bytes > bestBytes)) {
      best = headword.text;
      bestBytes = *bytes;
    }
  }
  return best;
}

}  // namespace vokadic::frontend

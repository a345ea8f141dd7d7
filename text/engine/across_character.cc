#include "text/engine/across_character.h"

#include <optional>

#include "text/script/lookalikes.h"
#include "text/script/text_fold.h"
#include "encoding/gb2312_encoder.h"

namespace vokadic::text {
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
  encoding::Gb2312Encoder encoder_;
};

// Every headword's text, in key order.
template <typename Visit>
void ForEachHeadword(const HeadwordIndex& index, Visit visit) {
  index.ForEachWithPrefix(U"", [&](const KeyView&, uint32_t from, uint32_t to) {
    for (uint32_t word = from; word < to; ++word) visit(index.Text(word));
    return true;
  });
}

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
  ForEachHeadword(index, [&](std::string_view text) {
    const std::u32string first = CodePoints(text.substr(0, 4));
    if (first.empty() || first[0] == previous) return;
    previous = first[0];
    const std::optional<std::string> bytes = order.Character(first[0]);
    if (!bytes || (after ? *bytes <= *from : *bytes >= *from)) return;
    if (!nearest || (after ? *bytes < nearestBytes : *bytes > nearestBytes)) {
      nearest = first[0];
      nearestBytes = *bytes;
    }
  });
  if (!nearest) return {};

  // Its first (or last) word in byte order, as the engine's list has them.
  const std::string initial = ToUtf8(std::u32string(1, *nearest));
  std::string best, bestBytes;
  ForEachHeadword(index, [&](std::string_view text) {
    if (text.compare(0, initial.size(), initial) != 0) return;
    const std::optional<std::string> bytes = order.Bytes(text);
    if (!bytes) return;
    if (best.empty() || (after ? *bytes < bestBytes : *bytes > bestBytes)) {
      best = std::string(text);
      bestBytes = *bytes;
    }
  });
  return best;
}

}  // namespace vokadic::text

#include "platform/posix/list_collation.h"

#include <array>
#include <cstdint>

#include "platform/posix/code_page.h"

namespace vokadic::platform {
namespace {

constexpr size_t kAsciiBytes = 128;
// Letters are weighed as their small letter.
constexpr char kPrimaryOrder[] =
    " \t\n\v\f\r!\"#$%&()*,./:;?@[\\]^_`{|}~+<=>0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kSpecialOrder[] =
    "\x01\x02\x03\x04\x05\x06\x07\x08\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17"
    "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x7F'-";
// Double-byte characters weigh above every ASCII byte.
constexpr uint32_t kDoubleByteBase = 0x10000;

struct AsciiWeights {
  std::array<uint16_t, kAsciiBytes> primary{};  // 0: weighs nothing at first
  std::array<uint8_t, kAsciiBytes> special{};   // 0: not a special byte
};

constexpr AsciiWeights MakeWeights() {
  AsciiWeights w;
  for (size_t i = 0; i + 1 < sizeof kPrimaryOrder; ++i)
    w.primary[static_cast<uint8_t>(kPrimaryOrder[i])] = static_cast<uint16_t>(i + 1);
  for (uint8_t c = 'A'; c <= 'Z'; ++c) w.primary[c] = w.primary[LowerAscii(c)];
  for (size_t i = 0; i + 1 < sizeof kSpecialOrder; ++i)
    w.special[static_cast<uint8_t>(kSpecialOrder[i])] = static_cast<uint8_t>(i + 1);
  return w;
}
constexpr AsciiWeights kWeights = MakeWeights();

// One character of a text: a byte, or the two bytes of a double-byte one.
struct Unit {
  uint32_t primary;  // 0 for a special byte
  uint8_t special;   // 0 for any other
  size_t length;
};

Unit UnitAt(std::string_view text, size_t at) {
  const auto byte = static_cast<uint8_t>(text[at]);
  if (byte < kAsciiBytes) return {kWeights.primary[byte], kWeights.special[byte], 1};
  if (at + 1 < text.size()) {
    const auto next = static_cast<uint8_t>(text[at + 1]);
    if (IsDoubleByte(byte, next))
      return {kDoubleByteBase + (uint32_t{byte} << 8 | LowerTrail(byte, next)), 0, 2};
  }
  return {kDoubleByteBase + (uint32_t{byte} << 8), 0, 1};
}

// Walks a text's characters of one kind: those with a primary weight, or
// the special bytes (with their places).
class Cursor {
 public:
  Cursor(std::string_view text, bool specials) : text_(text), specials_(specials) { Settle(); }
  bool done() const { return at_ >= text_.size(); }
  const Unit& unit() const { return unit_; }
  size_t place() const { return at_; }
  void Advance() {
    at_ += unit_.length;
    Settle();
  }

 private:
  void Settle() {
    while (at_ < text_.size()) {
      unit_ = UnitAt(text_, at_);
      if ((unit_.special != 0) == specials_) return;
      at_ += unit_.length;
    }
  }
  std::string_view text_;
  bool specials_;
  size_t at_ = 0;
  Unit unit_{};
};

int Sign(bool less) { return less ? -1 : 1; }

}  // namespace

int CompareListTexts(std::string_view a, std::string_view b) {
  Cursor x(a, false), y(b, false);
  for (; !x.done() && !y.done(); x.Advance(), y.Advance())
    if (x.unit().primary != y.unit().primary)
      return Sign(x.unit().primary < y.unit().primary);
  if (!x.done() || !y.done()) return Sign(x.done());

  Cursor p(a, true), q(b, true);
  for (; !p.done() && !q.done(); p.Advance(), q.Advance()) {
    if (p.place() != q.place()) return Sign(p.place() > q.place());
    if (p.unit().special != q.unit().special) return Sign(p.unit().special < q.unit().special);
  }
  if (!p.done() || !q.done()) return Sign(p.done());
  return 0;
}

}  // namespace vokadic::platform

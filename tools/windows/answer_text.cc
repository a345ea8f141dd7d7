#include "windows/answer_text.h"

#include <cstdint>

#include "text/script/phonetic.h"
#include "windows/code_page.h"

namespace vokadic::windows {
namespace {

// GB2312's rows and cells: both bytes of a character lie in A1..FE, and
// its last row is F7.
constexpr uint8_t kFirstByte = 0xA1;
constexpr uint8_t kLastLeadByte = 0xF7;
constexpr uint8_t kLastTrailByte = 0xFE;
constexpr uint8_t kFirstNonAscii = 0x80;

}  // namespace

std::string AnswerUtf8(const EngineAnswer& answer) {
  std::string utf8 = Utf8FromWide(WideFromGb2312(WithLineFeeds(answer.answer)));
  text::Phonetic ignored;
  if (answer.found) text::RenderPhonetic(&utf8, &ignored);
  return utf8;
}

bool IsGb2312(const std::string& gb2312) {
  for (size_t i = 0; i < gb2312.size(); ++i) {
    const auto lead = static_cast<uint8_t>(gb2312[i]);
    if (lead < kFirstNonAscii) continue;
    if (i + 1 == gb2312.size()) return false;
    const auto trail = static_cast<uint8_t>(gb2312[++i]);
    if (lead < kFirstByte || lead > kLastLeadByte || trail < kFirstByte || trail > kLastTrailByte) {
      return false;
    }
  }
  return true;
}

}  // namespace vokadic::windows

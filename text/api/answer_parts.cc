#include "text/api/answer_parts.h"

#include <string_view>

#include "text/output/json_text.h"
#include "text/script/text_fold.h"

namespace vokadic::text {
namespace {

bool IsTranslation(const Reply& reply) {
  const bool neighbour = reply.mode == Mode::kNext || reply.mode == Mode::kPrevious;
  return reply.mode == Mode::kLookup || (neighbour && reply.options.translate);
}

// `line` without the bracketed `ipa` it begins with and the spaces after.
std::string WithoutPhonetic(const std::string& line, const std::string& ipa) {
  const std::string bracketed = "[" + ipa + "]";
  if (ipa.empty() || line.compare(0, bracketed.size(), bracketed) != 0) return line;
  const size_t rest = line.find_first_not_of(' ', bracketed.size());
  return rest == std::string::npos ? std::string() : line.substr(rest);
}

struct Block {
  char32_t first, last;
};
// The CJK ideograph blocks: Extension A, the unified block, the
// compatibility ideographs, and the supplementary planes' extensions.
constexpr Block kHanBlocks[] = {
    {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0x20000, 0x3134F}};

}  // namespace

bool BeginsWithHan(const std::string& text) {
  // Only the first character is wanted; a UTF-8 character is at most four bytes.
  constexpr size_t kMaxCharBytes = 4;
  if (!IsUtf8(text)) return false;
  const std::u32string first = CodePoints(std::string_view(text).substr(0, kMaxCharBytes));
  if (first.empty()) return false;
  const char32_t c = first[0];
  for (const Block& block : kHanBlocks) {
    if (c >= block.first && c <= block.last) return true;
  }
  return false;
}

AnswerParts ReadAnswerParts(const Reply& reply) {
  AnswerParts parts;
  if (!reply.found || !reply.error.empty()) return parts;
  if (reply.mode == Mode::kPage) {
    parts.entries = SplitLines(reply.answer);
    return parts;
  }
  if (!IsTranslation(reply)) {
    parts.translation.headword = reply.answer;
    return parts;
  }
  parts.translation = ParseTranslation(reply.answer, reply.options.related);
  for (const std::string& line : SplitLines(parts.translation.text)) {
    const std::string sense = parts.senses.empty() ? WithoutPhonetic(line, reply.phonetic.ipa) : line;
    if (!sense.empty()) parts.senses.push_back(sense);
  }
  return parts;
}

}  // namespace vokadic::text

// The fixed GB2312 texts written into answers.
#ifndef VOKADIC_LOOKUP_LABELS_H_
#define VOKADIC_LOOKUP_LABELS_H_

#include <cstdint>

namespace vokadic {

// "单词: "
inline constexpr char kWordLabel[] = "\xB5\xA5\xB4\xCA: ";
// "词组: "
inline constexpr char kPhraseLabel[] = "\xB4\xCA\xD7\xE9: ";
// "\r\n\r\n相关词组: \r\n"
inline constexpr char kRelatedLabel[] =
    "\r\n\r\n\xCF\xE0\xB9\xD8\xB4\xCA\xD7\xE9: \r\n";
inline constexpr char kLineBreak[] = "\r\n";

// Bytes without the NUL: two GB2312 characters of two bytes each, a colon and a space. Both labels
// share this count, so they must stay equally long.
inline constexpr int32_t kLabelBytes = 6;
inline constexpr int32_t kRelatedLabelBytes = 16;
inline constexpr int32_t kLineBreakBytes = 2;
// sizeof counts the terminating NUL, hence the minus one; a label edited without its count stops
// the build.
static_assert(sizeof(kWordLabel) - 1 == kLabelBytes);
static_assert(sizeof(kPhraseLabel) - 1 == kLabelBytes);
static_assert(sizeof(kRelatedLabel) - 1 == kRelatedLabelBytes);

}  // namespace vokadic

#endif  // VOKADIC_LOOKUP_LABELS_H_

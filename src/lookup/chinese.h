// Chinese text at a cursor: the longest dictionary word around it.
#ifndef VOKADIC_LOOKUP_CHINESE_H_
#define VOKADIC_LOOKUP_CHINESE_H_

#include <cstdint>

#include "store/dictionary.h"

namespace vokadic {

// Whole-word queries longer than this are not looked up.
inline constexpr int32_t kMaxWholeWordBytes = 10;
// Bytes at the end of the output that a Chinese entry never reaches.
inline constexpr int32_t kChineseOutputReserve = 10;

int32_t LookupChinese(const Dictionary& dictionary, const char* query,
                      int32_t cursor, int32_t wholeWord, char* output,
                      int32_t size);
int32_t RenderChineseEntry(const Dictionary& dictionary, const char* word,
                           char* output, int32_t size);

}  // namespace vokadic

#endif  // VOKADIC_LOOKUP_CHINESE_H_

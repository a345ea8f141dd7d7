// Placeholder until the Chinese lookup lands; replace this file.
#include "lookup/chinese.h"
namespace vokadic {
int32_t LookupChinese(const char*, int32_t, int32_t, char*, int32_t) { return 0; }
int32_t RenderChineseEntry(const char*, char*, int32_t) { return 0; }
}  // namespace vokadic

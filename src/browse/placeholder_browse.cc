// Placeholder until browsing lands; replace this file.
#include "browse/browse.h"
namespace vokadic {
int32_t Browse(char*, char*, char*, int32_t, int32_t, uint32_t) { return 0; }
void FillPrefixList(const char*) {}
void FillChinesePrefixList(const char*) {}
void FillRelatedList(char*) {}
}  // namespace vokadic

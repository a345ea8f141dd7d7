// The prefix rules: at most one prefix removed, the rest looked up once.
#include <cstring>

#include "morphology/headword.h"
#include "morphology/rule_text.h"

namespace vokadic {
namespace {

// In the order they are tested. Each first letter picks its own entries,
// so testing the whole list in order is the same as choosing by the first
// character and then testing that letter's prefixes in order.
constexpr const char* kPrefixes[] = {
    "anti", "dis", "en", "em", "in", "im", "ir", "micro",
    "mini", "non", "over", "pre", "re", "un",
};

}  // namespace

int32_t StripPrefix(const Dictionary& dictionary, char* work) {
  RuleText s = OpenRuleText(dictionary, work);
  if (s.length < kMinRuleLength) return kNotFound;
  for (const char* prefix : kPrefixes) {
    if (!StartsWith(s, prefix)) continue;
    const int32_t removed = static_cast<int32_t>(std::strlen(prefix));
    // The rest moves to the front, its terminator with it.
    std::memmove(s.text, s.text + removed,
                 static_cast<size_t>(s.length - removed) + 1);
    s.length -= removed;
    int32_t index = kNotFound;
    Found(s, &index);
    return index;
  }
  return kNotFound;
}

}  // namespace vokadic

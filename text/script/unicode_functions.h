// The few ICU functions that folding needs for characters beyond ASCII,
// loaded with the first such character instead of linked: most lookups are
// ASCII, and linking ICU cost every start of the host the loading of ICU
// and its data library.
#ifndef VOKADIC_TOOLS_FRONTEND_UNICODE_FUNCTIONS_H_
#define VOKADIC_TOOLS_FRONTEND_UNICODE_FUNCTIONS_H_

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

namespace vokadic::text {

struct UnicodeFunctions {
  decltype(&u_tolower) toLower = nullptr;
  decltype(&u_isspace) isSpace = nullptr;
  decltype(&u_ispunct) isPunct = nullptr;
  decltype(&u_getIntPropertyValue) intProperty = nullptr;
  decltype(&u_charType) charType = nullptr;
  decltype(&unorm2_getNFDInstance) nfdInstance = nullptr;
  decltype(&unorm2_getDecomposition) decomposition = nullptr;
};

// ICU's functions, loaded once however many threads ask; nullptr when
// ICU cannot be loaded (said once on standard error), and then characters
// beyond ASCII are left as they are.
const UnicodeFunctions* Unicode();

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_UNICODE_FUNCTIONS_H_

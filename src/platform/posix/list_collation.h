// The order of the word list, as the system's sorted list control keeps it
// under the Chinese code page, so that browsing answers the same on POSIX
// as on Windows.
#ifndef VOKADIC_PLATFORM_POSIX_LIST_COLLATION_H_
#define VOKADIC_PLATFORM_POSIX_LIST_COLLATION_H_

#include <string_view>

namespace vokadic::platform {

// Negative, zero or positive as `a` sorts before, with, or after `b`.
// Zero only for texts that differ in letter case alone.
//
// ASCII follows the control's word sort: letter case is ignored; space and
// the other white space, then punctuation, then + < = >, then digits, then
// letters; the hyphen, the apostrophe and the control characters weigh
// nothing at first and only order texts that are otherwise equal, a later
// one in the text first. Double-byte (GB2312) characters come after all of
// ASCII, in code order, with the case of full-width Latin, Greek and
// Cyrillic letters ignored. The control orders those by the locale's
// collation instead (Chinese characters by reading), which code order
// follows for GB2312's first level but not everywhere.
int CompareListTexts(std::string_view a, std::string_view b);

}  // namespace vokadic::platform

#endif  // VOKADIC_PLATFORM_POSIX_LIST_COLLATION_H_

// The names the dictionaries of a stack go by where each is shown or
// offered on its own (vokadic --all, the server's DICT databases).
#ifndef VOKADIC_TEXT_ENGINE_DICTIONARY_NAMES_H_
#define VOKADIC_TEXT_ENGINE_DICTIONARY_NAMES_H_

#include <string>
#include <vector>

namespace vokadic::text {

// Each folder's last component, with what a DICT database name cannot
// hold (spaces, quotes, control characters) made '_', and a second
// dictionary of the same name numbered ("extra", "extra-2"). A folder
// with no name of its own is "vokadic".
std::vector<std::string> DictionaryNames(const std::vector<std::string>& folders);

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_ENGINE_DICTIONARY_NAMES_H_

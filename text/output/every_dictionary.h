// The answers of every dictionary of a stack to one request, each headed
// by its dictionary's name (vokadic --all, the HTTP API's all=1).
#ifndef VOKADIC_TEXT_OUTPUT_EVERY_DICTIONARY_H_
#define VOKADIC_TEXT_OUTPUT_EVERY_DICTIONARY_H_

#include <string>
#include <vector>

#include "text/engine/request.h"

namespace vokadic::text {

struct DictionaryReply {
  std::string dictionary;  // its name (DictionaryNames)
  Reply reply;
};

// One line of JSON: {"request", "found", "answers": [{"dictionary", and
// the fields of JsonReport}, ...]} in stack order.
std::string JsonEveryDictionary(const std::string& request, const std::vector<DictionaryReply>& replies);

// As text: for each dictionary that found something, a line "[name]" and
// its TextReport; when none did, the first one's report of the miss.
std::string TextEveryDictionary(const std::vector<DictionaryReply>& replies);

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_OUTPUT_EVERY_DICTIONARY_H_

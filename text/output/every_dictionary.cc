#include "text/output/every_dictionary.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "text/output/report.h"

namespace vokadic::text {

std::string JsonEveryDictionary(const std::string& request, const std::vector<DictionaryReply>& replies) {
  using json = nlohmann::ordered_json;
  json answers = json::array();
  for (const DictionaryReply& one : replies) {
    json answer = {{"dictionary", one.dictionary}};
    const json report = json::parse(JsonReport(one.reply));
    for (const auto& [key, value] : report.items()) answer[key] = value;
    answers.push_back(std::move(answer));
  }
  const bool found = std::any_of(replies.begin(), replies.end(),
                                 [](const DictionaryReply& one) { return one.reply.found; });
  const json out = {{"request", request}, {"found", found}, {"answers", std::move(answers)}};
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string TextEveryDictionary(const std::vector<DictionaryReply>& replies) {
  std::string text;
  for (const DictionaryReply& one : replies) {
    if (!one.reply.found) continue;
    text += "[" + one.dictionary + "]\n" + TextReport(one.reply);
  }
  if (text.empty() && !replies.empty()) text = TextReport(replies.front().reply);
  return text;
}

}  // namespace vokadic::text

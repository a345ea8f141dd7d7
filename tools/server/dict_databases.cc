#include "server/dict_databases.h"

#include <algorithm>

#include "text/engine/dictionary_names.h"

namespace vokadic::server {

std::vector<DictDatabase> WholeDatabase(text::LazyHeadwordIndex* whole, match::LazyPhraseIndex* phrases) {
  return {DictDatabase{kWholeDatabase, kWholeDescription, {}, text::EngineCalls::kEveryDictionary, whole,
                       phrases}};
}

StackDatabases::StackDatabases(const std::vector<std::string>& folders, text::LazyHeadwordIndex* whole) {
  phrases_.push_back(std::make_unique<match::LazyPhraseIndex>(whole->folders()));
  whole_ = WholeDatabase(whole, phrases_.back().get()).front();
  if (folders.size() <= 1) {
    list_ = {whole_};
    return;
  }
  const std::vector<std::string> names = text::DictionaryNames(folders);
  for (size_t i = 0; i < folders.size(); ++i) {
    indexes_.push_back(std::make_unique<text::LazyHeadwordIndex>(folders[i]));
    phrases_.push_back(std::make_unique<match::LazyPhraseIndex>(std::vector<std::string>{folders[i]}));
    list_.push_back(DictDatabase{names[i], "vokadic English-Chinese dictionary " + names[i], folders[i], i,
                                 indexes_.back().get(), phrases_.back().get()});
  }
}

const DictDatabase* FindDatabase(const std::vector<DictDatabase>& databases, std::string_view name) {
  const auto it = std::find_if(databases.begin(), databases.end(),
                               [name](const DictDatabase& d) { return d.name == name; });
  return it == databases.end() ? nullptr : &*it;
}

bool IsDatabaseName(const std::vector<DictDatabase>& databases, std::string_view name) {
  return name == kAllDatabases || name == kFirstMatch || FindDatabase(databases, name) != nullptr;
}

const DictDatabase& AnsweredBy(const std::vector<DictDatabase>& databases, size_t dictionary) {
  const auto it = std::find_if(databases.begin(), databases.end(),
                               [dictionary](const DictDatabase& d) { return d.dictionary == dictionary; });
  return it == databases.end() ? databases.front() : *it;
}

}  // namespace vokadic::server

#include "server/served_dictionary.h"

#include <utility>

#include "server/search_api.h"

namespace vokadic::server {

bool ServedDictionary::FilesAreCurrent() const { return front().FilesAreCurrent(); }

std::shared_ptr<const ServedDictionary> LoadServedDictionary(std::unique_ptr<text::OpenedDictionaries> opened,
                                                             const DictServerInfo& server, uint64_t load,
                                                             bool readNow, std::string* error) {
  auto served = std::make_shared<ServedDictionary>();
  served->opened = std::move(opened);
  const text::EngineStack& first = served->front();
  served->headwords = std::make_unique<text::LazyHeadwordIndex>(first.indexedFolders());
  first.CheckAgainstEngines(served->headwords.get());
  served->databases = std::make_unique<StackDatabases>(first.folders(), served->headwords.get());
  if (readNow) {
    // Both lists are read from the tables by path; the files still being
    // the ones the engines hold once they are read says they were read
    // from those.
    if (served->headwords->Get(error) == nullptr) return nullptr;
    if (served->databases->whole().phrases->Get(error) == nullptr) return nullptr;
    if (!served->FilesAreCurrent()) {
      *error = "a build was installed into " + first.folders().front() + " while it was read";
      return nullptr;
    }
  }
  const text::PhraseOrders orders = first.phraseOrders();
  for (const text::LazyPhraseOrder* order : orders) order->Get();
  std::vector<EngineSet::Engine> engines;
  for (const auto& stack : served->opened->stacks) engines.push_back(stack->searches());
  // Every engine reads the same files: the first stack's tell for all.
  const text::EngineStack* front = &first;
  served->engines = std::make_unique<EngineSet>(
      engines, first.supplements(), orders, [front](bool stamps) { return front->Damaged(stamps); }, load);
  served->info = server;
  served->info.headwords = served->headwords.get();
  served->info.databases = served->databases->list();
  served->info.whole = served->databases->whole();
  return served;
}

}  // namespace vokadic::server

#include "text/search/build_option.h"

#include <memory>

#include "text/search/index_entries.h"

namespace vokadic::search {

bool AskForSearchIndex(const std::string& useOrderPath, writer::BuildOptions* options,
                       std::string* error) {
  auto order = std::make_shared<text::PhraseOrder>();
  if (!useOrderPath.empty() && !ReadUseOrder(useOrderPath, order.get(), error)) return false;
  options->companionName = kSearchIndexName;
  options->writeCompanion = [order](const writer::Dictionary& dictionary,
                                    const std::string& path, std::string* why) {
    return WriteSearchIndex(IndexEntries(dictionary, *order), path, why);
  };
  return true;
}

}  // namespace vokadic::search

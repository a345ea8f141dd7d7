#include "text/engine/open_dictionaries.h"

#include <algorithm>

#include "text/engine/host_system.h"

namespace vokadic::frontend {

bool OpenStacks(const DictionaryChoice& choice, size_t copies, bool firstOwnCopies,
                OpenedDictionaries* opened, std::string* error) {
  opened->choice = choice;
  opened->stacks.clear();
  for (size_t i = 0; i < copies; ++i) {
    auto stack = std::make_unique<EngineStack>();
    if (!stack->Open(choice.folders, error, /*ownCopies=*/firstOwnCopies || i > 0)) {
      if (!choice.folders.empty()) *error += " (dictionary from " + choice.reason + ")";
      opened->stacks.clear();
      return false;
    }
    opened->stacks.push_back(std::move(stack));
  }
  return true;
}

bool ChooseAndOpen(const std::vector<std::string>& flagFolders, const HostConfig& config,
                   const Environment& environment, size_t copies, OpenedDictionaries* opened,
                   std::string* error) {
  const DictionaryChoice choice = ChooseDictionaries(flagFolders, config, environment);
  const size_t dictionaries = std::max<size_t>(choice.folders.size(), 1);
  const size_t folders = copies * dictionaries;
  if (folders > static_cast<size_t>(kMaxPrivateFolders)) {
    const std::string engines = copies > 1 ? std::to_string(copies) + " engines of " : "";
    *error = engines + std::to_string(dictionaries) + " dictionaries need " + std::to_string(folders) +
             " private folders; a process has " + std::to_string(kMaxPrivateFolders);
    return false;
  }
  return OpenStacks(choice, copies, /*firstOwnCopies=*/false, opened, error);
}

}  // namespace vokadic::frontend

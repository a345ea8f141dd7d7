#include "text/engine/open_dictionaries.h"

namespace vokadic::text {

bool OpenStacks(const DictionaryChoice& choice, size_t copies, OpenedDictionaries* opened,
                std::string* error) {
  opened->choice = choice;
  opened->stacks.clear();
  for (size_t i = 0; i < copies; ++i) {
    auto stack = std::make_unique<EngineStack>();
    if (!stack->Open(choice.folders, error)) {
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
  return OpenStacks(ChooseDictionaries(flagFolders, config, environment), copies, opened, error);
}

}  // namespace vokadic::text

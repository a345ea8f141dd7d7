// The dictionaries a front end answers from, chosen and opened in one
// place: the command-line host, the server and the C library each open
// theirs this way.
#ifndef VOKADIC_TEXT_ENGINE_OPEN_DICTIONARIES_H_
#define VOKADIC_TEXT_ENGINE_OPEN_DICTIONARIES_H_

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "text/engine/engine_library.h"
#include "text/engine/host_config.h"

namespace vokadic::text {

struct OpenedDictionaries {
  DictionaryChoice choice;
  // `copies` stacks of the chosen dictionaries, none sharing an engine
  // with another.
  std::vector<std::unique_ptr<EngineStack>> stacks;
};

// Opens `copies` stacks of `choice`'s dictionaries, each engine in a state
// of its own. False with `error` saying why, and where the choice came
// from when it was not the dictionary beside the library.
bool OpenStacks(const DictionaryChoice& choice, size_t copies, OpenedDictionaries* opened,
                std::string* error);

// The dictionaries a host uses (ChooseDictionaries: `flagFolders`, then
// VOKADIC_DICT, the config file, the data folder, the one beside the
// library), opened as OpenStacks does.
bool ChooseAndOpen(const std::vector<std::string>& flagFolders, const HostConfig& config,
                   const Environment& environment, size_t copies, OpenedDictionaries* opened,
                   std::string* error);

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_ENGINE_OPEN_DICTIONARIES_H_

// The engine's state: one open dictionary and its word list. The library
// owns one for the process (gEngine), from attach to detach; an Engine
// (engine.h) owns another.
#ifndef VOKADIC_ENGINE_ENGINE_STATE_H_
#define VOKADIC_ENGINE_ENGINE_STATE_H_

#include <cstdint>

#include "browse/word_list.h"
#include "lookup/related_window.h"
#include "platform/loader_entry.h"
#include "platform/platform.h"
#include "store/dictionary.h"
#include "store/whole_dictionary.h"

namespace vokadic {

// The lower layers each take the part they read: the store, morphology and
// lookups the Dictionary, the browse path the word list as well.
struct EngineState : Dictionary, WordListState {};

// As the loader maps it: everything zero, both switches on, no file held.
constexpr EngineState MappedEngineState() {
  EngineState state{};
  state.scrambleSwitch = 1;
  state.phraseDetectionSwitch = 1;
  return state;
}

extern EngineState gEngine;

// LibraryEntry (platform/loader_entry.h) works on gEngine.

// How an attach found the folder's files (store/whole_dictionary.h).
using AttachOutcome = WholeOutcome;
inline const char* AttachRefusal(AttachOutcome outcome) { return WholeRefusal(outcome); }

// Takes the data directory from the module's path and attaches gEngine
// to the dictionary there (AttachDictionary).
void EngineAttach(platform::ModuleHandle module);
// With `state.dataDirectory` set: holds the data files of one dictionary
// (HoldWholeDictionary), loads the resident tables and creates the empty
// word list, owned by `owner`.
AttachOutcome AttachDictionary(EngineState& state, platform::ModuleHandle owner);
// Cuts a module path behind its last separator, so that it names the
// library's folder; the first byte is never examined, and a path without a
// separator after it stays whole.
void CutToDirectory(char* path);
// Frees the resident tables, destroys the word list and lets the data
// files go.
void DetachDictionary(EngineState& state);
// DetachDictionary for gEngine.
void EngineDetach();

// Puts gEngine back as the loader maps it, letting its held files go. For
// tests that attach more than once in one process.
void ResetEngineState();

// SearchWords over `state`, without the process lock: the caller makes
// sure that one thread at a time works on a state. `window`: a lookup's
// related phrases with glosses only on that page (RelatedWindow), for the
// engines of a program; SearchWords passes none.
int32_t SearchState(EngineState& state, char* source, char* destination,
                    int32_t size, int32_t mode, uint32_t flags,
                    RelatedWindow* window = nullptr);

}  // namespace vokadic

#endif  // VOKADIC_ENGINE_ENGINE_STATE_H_

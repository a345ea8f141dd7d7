// An engine on the dictionary of a given folder, in a state of its own:
// what the library is beside its files, for a program that links the
// engine and opens any number of dictionaries, or the same one many times.
#ifndef VOKADIC_ENGINE_ENGINE_H_
#define VOKADIC_ENGINE_ENGINE_H_

#include <cstdint>

#include "engine/engine_state.h"

namespace vokadic {

// Used by one thread at a time: Search takes no lock (the library's
// SearchWords does, for the one state it shares with the whole process).
class Engine {
 public:
  Engine() = default;
  ~Engine() { Close(); }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Attaches the dictionary of `folder`, as the library attaches the one
  // beside it: the twelve data files held (a missing one is opened when
  // first read, as the library does), the resident tables read and an
  // empty word list made. A relative folder names one in the working
  // directory, at open and at every later first read, so callers pass an
  // absolute one. False, with nothing attached, only when the folder's
  // path does not fit the data directory; a folder without a usable
  // dictionary answers nothing, as the library does. An open engine is
  // closed first.
  bool Open(const char* folder);
  // Lets the dictionary go; a closed engine answers nothing.
  void Close();
  bool open() const { return open_; }

  // SearchWords on this engine's dictionary: the same arguments, the same
  // answers and the same changes to `source`.
  int32_t Search(char* source, char* destination, int32_t size, int32_t mode,
                 uint32_t flags) {
    return SearchState(state_, source, destination, size, mode, flags);
  }

  const EngineState& state() const { return state_; }

 private:
  EngineState state_ = MappedEngineState();
  bool open_ = false;
};

}  // namespace vokadic

#endif  // VOKADIC_ENGINE_ENGINE_H_

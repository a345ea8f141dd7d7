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
  // empty word list made. A relative folder is taken from the working
  // directory as it is now for the files found now. The files held are
  // those of one installed dictionary (HoldWholeDictionary): an install
  // under way is waited out. False, with nothing attached, when the
  // folder's path does not fit the data directory or its files are not
  // one dictionary (refusal() then says why); a folder without a usable
  // dictionary answers nothing, as the library does. An open engine is
  // closed first.
  bool Open(const char* folder);
  // Why the last Open refused the folder's files ("" when it did not).
  const char* refusal() const { return refusal_; }
  // Whether a held file was damaged under the engine since Open: cut
  // short (its lookups answer nothing) or written in place (its answers
  // cannot be trusted). The cure is a new Open on the folder as it is.
  bool Damaged() const { return platform::HeldFilesChanged(state_.heldFiles); }
  // Whether a read found a held file cut short: the part of Damaged that
  // costs no system call (Damaged asks for each file's size and time).
  bool ReadsFailed() const { return platform::HeldFileFailures(state_.heldFiles) != 0; }
  // Whether the files held are still those at the folder's paths: what a
  // reader of the folder by path (a headword index) reads now is then of
  // this engine's dictionary.
  bool FilesAreCurrent() const { return platform::HeldFilesAreCurrent(state_.heldFiles); }
  // Lets the pages the engine's reads mapped in go from the process: the
  // files stay held and mapped, their pages in the page cache, and the
  // next reads map what they touch again (POSIX; nothing elsewhere). A
  // long batch calls it now and then so that what it has read does not
  // all count in its resident size.
  void ReleaseReadPages() {
#if !defined(_WIN32)
    platform::ReleaseHeldPages(state_.heldFiles);
#endif
  }
  // Lets the dictionary go; a closed engine answers nothing.
  void Close();
  bool open() const { return open_; }

  // SearchWords on this engine's dictionary: the same arguments, the same
  // answers and the same changes to `source`.
  int32_t Search(char* source, char* destination, int32_t size, int32_t mode,
                 uint32_t flags) {
    return SearchState(state_, source, destination, size, mode, flags);
  }
  // The same, a lookup's related phrases in `window`'s order with their
  // glosses only on its page (the others' lines end at their tab), when
  // they all fit (`window->ordered` says so); every other byte as Search
  // writes it.
  int32_t Search(char* source, char* destination, int32_t size, int32_t mode,
                 uint32_t flags, RelatedWindow* window) {
    return SearchState(state_, source, destination, size, mode, flags, window);
  }

  const EngineState& state() const { return state_; }

 private:
  EngineState state_ = MappedEngineState();
  bool open_ = false;
  const char* refusal_ = "";
};

}  // namespace vokadic

#endif  // VOKADIC_ENGINE_ENGINE_H_

// The engine as a host meets it: libvokadic.so loaded at run time, which
// reads its dictionary from its own folder when it is loaded.
#ifndef VOKADIC_TOOLS_FRONTEND_ENGINE_LIBRARY_H_
#define VOKADIC_TOOLS_FRONTEND_ENGINE_LIBRARY_H_

#include <memory>
#include <string>
#include <vector>

#include "text/engine/host_system.h"
#include "text/headwords/phrase_order.h"
#include "vokadic.h"

namespace vokadic::frontend {

using SearchFunction = decltype(&SearchWords);

// A dictionary folder holding this file is a supplement (names and jargon
// beside a main dictionary): in a stack it answers only for the words it
// holds, never by reducing a word to another of its headwords, which are
// rare enough to turn a misspelling of a common word into a name
// (goverment -> gover).
inline constexpr char kSupplementFileName[] = "supplement.txt";

class EngineLibrary {
 public:
  // Loads the engine. With an empty `dictionaryFolder` it reads the
  // dictionary beside the library. Otherwise the library is loaded through
  // a private temporary folder holding links to it and to the twelve files
  // of `dictionaryFolder`, so that the engine's own rule (its data is
  // beside its file) finds them there; the folder goes when this object
  // does, or the process. A folder that lacks files or holds no usable
  // dictionary is refused, `error` saying why.
  // With `ownCopy` the private folder holds a copy of the library instead
  // of a link (for the dictionary beside the library too), so that each of
  // several engines loaded in one process has its own state: the loader
  // loads a file it already has only once.
  bool Open(const std::string& dictionaryFolder, std::string* error, bool ownCopy = false);

  SearchFunction search() const { return search_; }
  // The library file that was found, and the folder whose dictionary the
  // engine reads.
  const std::string& libraryPath() const { return libraryPath_; }
  const std::string& dictionaryFolder() const { return dictionaryFolder_; }
  // The dictionary's phrase-order.txt, read on first use (once Open has
  // succeeded).
  const LazyPhraseOrder& phraseOrder() const { return *phraseOrder_; }
  // Whether the folder is a supplement (kSupplementFileName).
  bool supplement() const { return supplement_; }

 private:
  // Declared before the library, so the library is unloaded first.
  PrivateFolder staging_;
  SharedLibrary library_;
  SearchFunction search_ = nullptr;
  std::string libraryPath_;
  std::string dictionaryFolder_;
  std::unique_ptr<LazyPhraseOrder> phraseOrder_;
  bool supplement_ = false;
};

// Several dictionaries, each in an engine of its own, looked up in order.
class EngineStack {
 public:
  // Loads one engine per folder, the first through a link and the others
  // each through a copy of the library; with no folders, the one engine
  // on the dictionary beside the library. With `ownCopies` the first is a
  // copy too, so that the stack shares no engine with another stack.
  bool Open(const std::vector<std::string>& folders, std::string* error, bool ownCopies = false);

  std::vector<SearchFunction> searches() const;
  // The folders whose dictionaries the engines read, in order.
  std::vector<std::string> folders() const;
  // Each dictionary's phrase order, in order; they live as long as the
  // stack.
  PhraseOrders phraseOrders() const;
  // Which of the dictionaries are supplements, in order.
  std::vector<bool> supplements() const;
  // The folders of the dictionaries that are not supplements: the
  // headwords that suggestions and prefix lists are drawn from, so that a
  // supplement's rare words (dextra, arin) do not crowd out the common
  // word a misspelling was meant as. All of them when every one is.
  std::vector<std::string> indexedFolders() const;
  const EngineLibrary& front() const { return *engines_.front(); }

 private:
  std::vector<std::unique_ptr<EngineLibrary>> engines_;
};

}  // namespace vokadic::frontend

#endif  // VOKADIC_TOOLS_FRONTEND_ENGINE_LIBRARY_H_

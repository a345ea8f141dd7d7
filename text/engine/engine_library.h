// The engine as the front ends meet it: an engine of their own on each
// dictionary folder, linked in (src/engine/engine.h), answering as
// libvokadic.so answers beside the same files.
#ifndef VOKADIC_TOOLS_FRONTEND_ENGINE_LIBRARY_H_
#define VOKADIC_TOOLS_FRONTEND_ENGINE_LIBRARY_H_

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "text/headwords/headword_index.h"
#include "text/headwords/phrase_order.h"
#include "vokadic.h"

namespace vokadic::text {

// One engine's search, called as SearchWords is: an Engine of a stack, or
// an exported function of that type (the library's own, a test's).
class SearchFunction {
 public:
  using Exported = decltype(&SearchWords);
  SearchFunction() = default;
  SearchFunction(Exported exported) : exported_(exported) {}
  explicit SearchFunction(Engine* engine) : engine_(engine) {}

  int32_t operator()(char* source, char* destination, int32_t size,
                     int32_t mode, uint32_t flags) const {
    return engine_ != nullptr
               ? engine_->Search(source, destination, size, mode, flags)
               : exported_(source, destination, size, mode, flags);
  }
  // The same with the related phrases' glosses only on `window`'s page,
  // where the engine is linked in (Engine::Search); an exported function
  // writes them all, `window->ordered` left false.
  int32_t operator()(char* source, char* destination, int32_t size,
                     int32_t mode, uint32_t flags,
                     RelatedWindow* window) const {
    return engine_ != nullptr
               ? engine_->Search(source, destination, size, mode, flags, window)
               : exported_(source, destination, size, mode, flags);
  }
  explicit operator bool() const {
    return engine_ != nullptr || exported_ != nullptr;
  }

 private:
  Engine* engine_ = nullptr;
  Exported exported_ = nullptr;
};

// A dictionary folder holding this file is a supplement (names and jargon
// beside a main dictionary): in a stack it answers only for the words it
// holds, never by reducing a word to another of its headwords, which are
// rare enough to turn a misspelling of a common word into a name
// (goverment -> gover).
inline constexpr char kSupplementFileName[] = "supplement.txt";

class EngineLibrary {
 public:
  // Opens an engine on the dictionary of `dictionaryFolder`, or with an
  // empty folder on the dictionary installed beside the library (found as
  // the host has always found the library). A folder that lacks files or
  // holds no usable dictionary is refused, `error` saying why. Nothing is
  // made on disk: the engine reads the folder's twelve files in place.
  bool Open(const std::string& dictionaryFolder, std::string* error);

  SearchFunction search() const { return SearchFunction(engine_.get()); }
  // The library file found beside this program (empty when there is none
  // and a folder was given; then looked for only when asked, since a
  // folder's lookups never need it), and the folder whose dictionary the
  // engine reads.
  const std::string& libraryPath() const;
  const std::string& dictionaryFolder() const { return dictionaryFolder_; }
  // The dictionary's phrase-order.txt, read on first use (once Open has
  // succeeded).
  const LazyPhraseOrder& phraseOrder() const { return *phraseOrder_; }
  // Whether the folder is a supplement (kSupplementFileName).
  bool supplement() const { return supplement_; }
  // Whether the engine's files were damaged under it (Engine::Damaged).
  bool Damaged() const { return engine_ != nullptr && engine_->Damaged(); }
  bool ReadsFailed() const { return engine_ != nullptr && engine_->ReadsFailed(); }
  bool FilesAreCurrent() const { return engine_ == nullptr || engine_->FilesAreCurrent(); }
  // Engine::ReleaseReadPages.
  void ReleaseReadPages() const {
    if (engine_ != nullptr) engine_->ReleaseReadPages();
  }

 private:
  std::unique_ptr<Engine> engine_;
  mutable std::string libraryPath_;
  mutable bool librarySought_ = false;
  std::string dictionaryFolder_;
  std::unique_ptr<LazyPhraseOrder> phraseOrder_;
  bool supplement_ = false;
};

// Several dictionaries, each in an engine of its own, looked up in order.
class EngineStack {
 public:
  // Opens one engine per folder; with no folders, the one engine on the
  // dictionary beside the library. Every engine has a state of its own, so
  // that stacks never share one.
  bool Open(const std::vector<std::string>& folders, std::string* error);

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
  // Whether any engine's files were damaged under it: by `stamps`, each
  // file's size and time asked for (Engine::Damaged); else only the reads
  // that found a file cut short (Engine::ReadsFailed, no system call).
  bool Damaged(bool stamps = true) const;
  // Each engine's Engine::ReleaseReadPages.
  void ReleaseReadPages() const;
  // Whether every engine's held files are still the files at their paths:
  // no build was installed into a folder since it was opened.
  bool FilesAreCurrent() const;
  // Makes `index` (of this stack's folders, read by path when first used)
  // refuse to be of another dictionary than the engines hold: read after a
  // new build was installed, it would list headwords the engines lack.
  void CheckAgainstEngines(LazyHeadwordIndex* index) const;

 private:
  std::vector<std::unique_ptr<EngineLibrary>> engines_;
};

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_ENGINE_LIBRARY_H_

#include "text/script/unicode_functions.h"

#include <unicode/uvernum.h>

#include <cstdio>
#include <string>

#include "text/engine/host_system.h"

// ICU's headers rename each function after its version (u_tolower_72):
// the names to ask the loaded library for are those the headers give.
#define VOKADIC_NAME_OF(function) VOKADIC_QUOTED(function)
#define VOKADIC_QUOTED(text) #text

namespace vokadic::text {
namespace {

constexpr const char* kIcuLibrary = "libicuuc.so." U_ICU_VERSION_SHORT;

bool Load(SharedLibrary* library, UnicodeFunctions* f, std::string* error) {
  if (!library->Load(kIcuLibrary, error)) return false;
  if (library->Find(VOKADIC_NAME_OF(u_tolower), &f->toLower) &&
      library->Find(VOKADIC_NAME_OF(u_isspace), &f->isSpace) &&
      library->Find(VOKADIC_NAME_OF(u_ispunct), &f->isPunct) &&
      library->Find(VOKADIC_NAME_OF(u_getIntPropertyValue), &f->intProperty) &&
      library->Find(VOKADIC_NAME_OF(u_charType), &f->charType) &&
      library->Find(VOKADIC_NAME_OF(unorm2_getNFDInstance), &f->nfdInstance) &&
      library->Find(VOKADIC_NAME_OF(unorm2_getDecomposition), &f->decomposition)) {
    return true;
  }
  *error = std::string(kIcuLibrary) + " lacks a function folding needs";
  return false;
}

}  // namespace

const UnicodeFunctions* Unicode() {
  // Kept loaded for the life of the process, as a linked library is.
  static SharedLibrary* const library = new SharedLibrary;
  static const UnicodeFunctions* const functions = [] {
    auto* loaded = new UnicodeFunctions;
    std::string error;
    if (Load(library, loaded, &error)) return static_cast<const UnicodeFunctions*>(loaded);
    std::fprintf(stderr, "cannot load ICU, text beyond ASCII is not folded: %s\n", error.c_str());
    delete loaded;
    return static_cast<const UnicodeFunctions*>(nullptr);
  }();
  return functions;
}

}  // namespace vokadic::text

// Holding one installed dictionary whole: every data file from the same
// build, never some from before an install and some from after it. The
// engine's attach and the tools' reader (tools/data_files) both hold their
// files this way.
#ifndef VOKADIC_STORE_WHOLE_DICTIONARY_H_
#define VOKADIC_STORE_WHOLE_DICTIONARY_H_

#include "store/dictionary.h"

namespace vokadic {

// How the folder's files were found.
enum class WholeOutcome {
  kWhole,                 // one dictionary, or none at all, held
  kInstallUnderWay,       // refused: the install marker stayed
  kReplacedWhileOpening,  // refused: files kept changing under the opens
};

// Called after each hold of the files, before they are checked: what the
// caller reads of them then (through `dictionary.heldFiles`) is of one
// dictionary when the outcome is kWhole. `context` is the caller's.
using ReadHeldFiles = void (*)(Dictionary& dictionary, void* context);

// Holds every data file of `dictionary.dataDirectory` from one installed
// dictionary, waiting out an install under way (about two seconds). A
// refused folder is left holding nothing and its data directory is
// cleared, so it answers nothing; the cause is returned.
WholeOutcome HoldWholeDictionary(Dictionary& dictionary, ReadHeldFiles read = nullptr,
                                 void* context = nullptr);
// The cause of a refusal in words ("" for kWhole).
const char* WholeRefusal(WholeOutcome outcome);

}  // namespace vokadic

#endif  // VOKADIC_STORE_WHOLE_DICTIONARY_H_

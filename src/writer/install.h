// Putting a compiled dictionary into its folder without ever leaving a
// half-written one where a good one stood.
#ifndef VOKADIC_WRITER_INSTALL_H_
#define VOKADIC_WRITER_INSTALL_H_

#include <string>

#include "writer/dictionary_writer.h"

namespace vokadic::writer {

// Writes the twelve files into a new staging folder beside `directory`
// (same parent, so on the same file system), and only when all twelve are
// written moves them into place:
//  - if `directory` does not exist, the staging folder is renamed to it;
//  - if it exists (it may hold other files, such as the library itself),
//    each file is renamed over its old version, one rename per file.
// Before anything is staged, a `directory` that is not a folder, or a
// folder standing where one of the twelve files should go, is reported and
// nothing is changed. A failure while staging removes the staging folder
// and leaves `directory` untouched.
bool InstallDataFiles(const DataFileSet& files, const std::string& directory,
                      std::string* error);

}  // namespace vokadic::writer

#endif  // VOKADIC_WRITER_INSTALL_H_

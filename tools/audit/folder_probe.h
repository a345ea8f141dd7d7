// A quick look at a dictionary folder, for a host about to load the engine
// on it: a folder that lacks files or holds no usable dictionary should get
// a clear message, not empty answers.
#ifndef VOKADIC_TOOLS_AUDIT_FOLDER_PROBE_H_
#define VOKADIC_TOOLS_AUDIT_FOLDER_PROBE_H_

#include <string>

namespace vokadic::audit {

// True when `directory` holds the twelve files as regular files, each
// table's group table can be used, at least one table has entries, and
// each pointer file has a record for every entry of its table. Otherwise
// false, `why` saying what is wrong (every missing file, the first few
// other problems). Reads only the tables' 400-byte heads and file sizes;
// vokadic-check looks at everything.
bool ProbeDictionaryFolder(const std::string& directory, std::string* why);

}  // namespace vokadic::audit

#endif  // VOKADIC_TOOLS_AUDIT_FOLDER_PROBE_H_

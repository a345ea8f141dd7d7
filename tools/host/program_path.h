// Finding a helper program (espeak-ng, less) the way a shell would.
#ifndef VOKADIC_TOOLS_HOST_PROGRAM_PATH_H_
#define VOKADIC_TOOLS_HOST_PROGRAM_PATH_H_

#include <string>

namespace vokadic::host {

// The first executable `name` in the ':'-separated folders of `path`
// ($PATH); empty when there is none.
std::string FindProgram(const char* name, const char* path);

}  // namespace vokadic::host

#endif  // VOKADIC_TOOLS_HOST_PROGRAM_PATH_H_

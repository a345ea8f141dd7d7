// What every vokadic tool does about its own output: a failed write to
// standard output or to a chosen file is reported once and ends the tool
// with kWriteErrorStatus, never a silent success.
#ifndef VOKADIC_TOOLS_OUTPUT_TOOL_OUTPUT_H_
#define VOKADIC_TOOLS_OUTPUT_TOOL_OUTPUT_H_

#include <cstdio>
#include <string>

namespace vokadic::output {

// The exit status of every tool whose output could not be written.
inline constexpr int kWriteErrorStatus = 3;

// Call first in main. A standard stream that is closed is opened on
// /dev/null for reading only, so that a file the tool opens later cannot
// take its number (and receive its output), and writes to it still fail.
void GuardStandardStreams();

// Flushes `stream` and tells whether everything written to it so far
// reached it.
bool StreamIsWhole(FILE* stream);

// Flushes standard output. On a write error, prints one message on
// standard error ("PROGRAM: cannot write to standard output: why") and
// returns false; later calls print nothing more.
bool FinishStandardOutput(const char* program);

// Prints one message for a write error on `what` (with the system's
// reason `error`, an errno value, or 0 when unknown) and returns
// kWriteErrorStatus.
int ReportWriteError(const char* program, const std::string& what, int error);

}  // namespace vokadic::output

#endif  // VOKADIC_TOOLS_OUTPUT_TOOL_OUTPUT_H_

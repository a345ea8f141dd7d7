#include "output/tool_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vokadic::output {
namespace {

bool gReported = false;
// The reason of the first failed flush of standard output: later flushes of
// a stream in error may not set errno again.
int gStdoutError = 0;

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

void GuardStandardStreams() {
  // open() takes the lowest free number, so closed ones fill in order.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (IsOpen(fd)) continue;
    const int opened = open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

bool StreamIsWhole(FILE* stream) {
  errno = 0;
  const bool whole = std::fflush(stream) == 0 && std::ferror(stream) == 0;
  if (!whole && stream == stdout && gStdoutError == 0) gStdoutError = errno;
  return whole;
}

bool FinishStandardOutput(const char* program) {
  if (StreamIsWhole(stdout)) return true;
  ReportWriteError(program, "standard output", gStdoutError);
  return false;
}

int ReportWriteError(const char* program, const std::string& what, int error) {
  if (!gReported) {
    gReported = true;
    std::fprintf(stderr, "%s: cannot write to %s%s%s\n", program, what.c_str(),
                 error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
  }
  return kWriteErrorStatus;
}

}  // namespace vokadic::output

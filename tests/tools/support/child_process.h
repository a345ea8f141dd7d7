// Runs a built program as a child process with pipes on its standard
// streams, as a shell or a script would, for end-to-end tests.
#ifndef VOKADIC_TESTS_TOOLS_CHILD_PROCESS_H_
#define VOKADIC_TESTS_TOOLS_CHILD_PROCESS_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace vokadic::test {

struct Finished {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;  // standard output
  std::string err;  // standard error
};

class ChildProcess {
 public:
  // Starts argv[0] (a path) with `argv`. `environment` adds "NAME=value"
  // entries to this process's environment, or removes "NAME".
  ChildProcess(const std::vector<std::string>& argv,
               const std::vector<std::string>& environment = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  void Write(const std::string& bytes);
  // Reads standard output until it holds `marker`, for at most `seconds`.
  bool WaitForOutput(const std::string& marker, double seconds);
  // The same for standard error.
  bool WaitForError(const std::string& marker, double seconds);
  // Standard output read so far.
  const std::string& output() const { return result_.out; }
  void Signal(int signal);
  // Closes standard input, reads both outputs to their end, and reaps.
  Finished Wait();

 private:
  // Moves whatever is ready on the output pipes into out_/err_, waiting
  // at most `milliseconds`. False once both pipes are closed.
  bool Drain(int milliseconds);
  bool WaitFor(const std::string* stream, const std::string& marker, double seconds);

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  Finished result_;
};

// Runs the program to its end, with `input` on its standard input.
Finished RunProgram(const std::vector<std::string>& argv, const std::string& input = "",
                    const std::vector<std::string>& environment = {});

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_TOOLS_CHILD_PROCESS_H_

// The terminal's bytes for the line editor, with a Ctrl-C among them as a
// key of its own, in the place where it was typed.
#ifndef VOKADIC_TOOLS_HOST_TERMINAL_KEYS_H_
#define VOKADIC_TOOLS_HOST_TERMINAL_KEYS_H_

#include <signal.h>

namespace vokadic::host {

// What a Ctrl-C becomes: Ctrl-U, which empties the line in both of the
// editor's key maps.
inline constexpr int kKillLine = 0x15;

// While alive, SIGINT is caught for ReadTerminalByte: held back, and let
// in only while it waits for a key, so that a Ctrl-C is never lost
// between a check and the wait. The handling before it comes back at its
// end. One at a time, on the thread that reads the keys.
class InterruptsAsKeys {
 public:
  InterruptsAsKeys();
  ~InterruptsAsKeys();
  InterruptsAsKeys(const InterruptsAsKeys&) = delete;
  InterruptsAsKeys& operator=(const InterruptsAsKeys&) = delete;

 private:
  struct sigaction previousAction_ {};
  sigset_t previousMask_;
};

// One byte of `fd`; kKillLine for a Ctrl-C, before any byte typed after
// it; EOF at the end of input or when a read fails.
int ReadTerminalByte(int fd);

}  // namespace vokadic::host

#endif  // VOKADIC_TOOLS_HOST_TERMINAL_KEYS_H_

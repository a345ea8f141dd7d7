#include "host/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace vokadic::host {
namespace {

volatile sig_atomic_t gInterrupted = 0;
// The mask ReadTerminalByte waits under: the one before, with SIGINT let in.
sigset_t gWaitMask;

void OnInterrupt(int) { gInterrupted = 1; }

sigset_t InterruptOnly() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  return set;
}

// Takes a SIGINT that is held back, without running the handler: true
// when there was one.
bool TakeHeldInterrupt() {
  sigset_t held;
  if (sigpending(&held) != 0 || sigismember(&held, SIGINT) != 1) return false;
  const sigset_t interruptOnly = InterruptOnly();
  const timespec noWait{};
  return sigtimedwait(&interruptOnly, nullptr, &noWait) == SIGINT;
}

}  // namespace

InterruptsAsKeys::InterruptsAsKeys() {
  gInterrupted = 0;
  struct sigaction interrupt {};
  interrupt.sa_handler = OnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  interrupt.sa_flags = 0;  // no SA_RESTART: the wait must end on it
  sigaction(SIGINT, &interrupt, &previousAction_);
  const sigset_t interruptOnly = InterruptOnly();
  sigprocmask(SIG_BLOCK, &interruptOnly, &previousMask_);
  gWaitMask = previousMask_;
  sigdelset(&gWaitMask, SIGINT);
}

InterruptsAsKeys::~InterruptsAsKeys() {
  // The mask first: a Ctrl-C still held back is this reader's, and lands
  // in its own handler rather than the program's.
  sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
  sigaction(SIGINT, &previousAction_, nullptr);
}

int ReadTerminalByte(int fd) {
  for (;;) {
    if (gInterrupted) {
      gInterrupted = 0;
      return kKillLine;
    }
    pollfd input{fd, POLLIN, 0};
    if (ppoll(&input, 1, nullptr, &gWaitMask) < 0) {
      if (errno == EINTR) continue;
      return EOF;
    }
    // A wait that finds input ready lets no signal in, so a Ctrl-C that
    // came while the editor was busy is still held back. It was typed
    // before whatever is ready now: the terminal throws away what was
    // typed before a Ctrl-C and not yet read.
    if (TakeHeldInterrupt()) return kKillLine;
    unsigned char byte = 0;
    const ssize_t got = read(fd, &byte, 1);
    if (got == 1) return byte;
    if (got == 0 || errno != EINTR) return EOF;
  }
}

}  // namespace vokadic::host

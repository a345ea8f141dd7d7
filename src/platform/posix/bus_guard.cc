#include "platform/posix/bus_guard.h"

#include <setjmp.h>
#include <signal.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace vokadic::platform::posix {
namespace {

// The copy under way on this thread, or nullptr. Initial-exec: the
// handler must not call into the loader to find it.
__attribute__((tls_model("initial-exec"))) thread_local sigjmp_buf* tCopying = nullptr;

std::mutex gGuardLock;
size_t gGuardHolds = 0;
struct sigaction gPrevious {};

void OnBusError(int signal, siginfo_t* info, void* context) {
  sigjmp_buf* copying = tCopying;
  if (copying != nullptr) {
    tCopying = nullptr;
    siglongjmp(*copying, 1);
  }
  // Not a copy of ours: what was there before handles it.
  if ((gPrevious.sa_flags & SA_SIGINFO) != 0 && gPrevious.sa_sigaction != nullptr) {
    gPrevious.sa_sigaction(signal, info, context);
    return;
  }
  if (gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != SIG_IGN) {
    gPrevious.sa_handler(signal);
    return;
  }
  // Default action: the faulting access runs again and ends the process
  // as it would have without us.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGBUS, &fallback, nullptr);
}

}  // namespace

void HoldBusGuard() {
  std::lock_guard<std::mutex> hold(gGuardLock);
  if (gGuardHolds++ != 0) return;
  struct sigaction handler {};
  handler.sa_sigaction = OnBusError;
  // SA_NODEFER: the jump out skips the handler's return, so SIGBUS must
  // not be left blocked (a later fault while blocked kills the process);
  // the jump then needs no mask restored and sigsetjmp saves none.
  handler.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
  sigemptyset(&handler.sa_mask);
  sigaction(SIGBUS, &handler, &gPrevious);
}

void ReleaseBusGuard() {
  std::lock_guard<std::mutex> hold(gGuardLock);
  if (gGuardHolds == 0 || --gGuardHolds != 0) return;
  sigaction(SIGBUS, &gPrevious, nullptr);
}

bool GuardedCopy(void* to, const void* from, size_t count) {
  sigjmp_buf jump;
  if (sigsetjmp(jump, 0) != 0) {
    // SA_NODEFER left SIGBUS unblocked, but a runtime that wraps the
    // handlers (ThreadSanitizer's) may have blocked it for ours; the jump
    // restored no mask, so it is unblocked here, on this rare path only.
    sigset_t bus;
    sigemptyset(&bus);
    sigaddset(&bus, SIGBUS);
    pthread_sigmask(SIG_UNBLOCK, &bus, nullptr);
    return false;
  }
  tCopying = &jump;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, count);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tCopying = nullptr;
  return true;
}

}  // namespace vokadic::platform::posix

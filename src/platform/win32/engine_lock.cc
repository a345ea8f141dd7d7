// No lock on Windows: every call must come from the thread that owns the
// word list's window (docs/windows.md), and a call that waited on a lock
// held by a thread sending that window a message would never return.
#include "platform/platform.h"

namespace vokadic::platform {

void LockEngine() {}

void UnlockEngine() {}

}  // namespace vokadic::platform

// Copies out of a file mapping that survive the file being cut short.
//
// A mapped file truncated under a reader makes the next touch of a page
// past its new end raise SIGBUS, which would end the whole process (a
// server and every client with it). A copy made here instead reports that
// it failed: a handler, installed while any mapping is held, jumps back
// out of the copy that faulted. A fault anywhere else goes on to the
// handler that was there before, or ends the process as it would have.
#ifndef VOKADIC_PLATFORM_POSIX_BUS_GUARD_H_
#define VOKADIC_PLATFORM_POSIX_BUS_GUARD_H_

#include <cstddef>

namespace vokadic::platform::posix {

// Counted: the handler is put in place by the first hold and the one
// before it restored by the last release (before the library can unload).
void HoldBusGuard();
void ReleaseBusGuard();

// Copies `count` bytes from the mapping at `from` to `to`; false when a
// page of `from` could not be read (the file was cut short), `to` then
// holding a part of them.
bool GuardedCopy(void* to, const void* from, size_t count);

}  // namespace vokadic::platform::posix

#endif  // VOKADIC_PLATFORM_POSIX_BUS_GUARD_H_

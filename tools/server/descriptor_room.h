// Room in the descriptor limit for every connection the cap allows, on
// top of what the process already holds when it starts serving: the
// engines' dictionary files, the listeners, the logs. A connection that
// finds no descriptor waits in the listen queue unanswered, where one over
// the cap should hear 420 or 503 at once.
#ifndef VOKADIC_TOOLS_SERVER_DESCRIPTOR_ROOM_H_
#define VOKADIC_TOOLS_SERVER_DESCRIPTOR_ROOM_H_

#include <cstddef>
#include <string>

namespace vokadic::server {

// Descriptors kept beyond the held ones and the cap: clients over the cap
// being refused (each holds one until it has taken its refusal), and
// files opened later (the headword index, on its first use).
inline constexpr size_t kSpareDescriptors = 64;

// The descriptors open in this process now (/proc/self/fd); 0 when the
// system cannot tell.
size_t OpenDescriptors();

// Raises the soft limit to what is held + `connections` + `reload` (what
// a reload holds while the load it replaces still answers: as many as
// the dictionaries served hold now) + kSpareDescriptors, as far as the
// hard limit allows; false with `error` saying what is needed when that is
// too little.
bool MakeRoomForConnections(size_t connections, size_t reload, std::string* error);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_DESCRIPTOR_ROOM_H_

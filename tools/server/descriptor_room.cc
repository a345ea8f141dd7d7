#include "server/descriptor_room.h"

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vokadic::server {

size_t OpenDescriptors() {
  std::error_code failure;
  std::filesystem::directory_iterator entries("/proc/self/fd", failure);
  if (failure) return 0;
  size_t open = 0;
  for (const auto& entry : entries) {
    (void)entry;
    ++open;
  }
  // Less the one the listing itself holds open.
  return open > 0 ? open - 1 : 0;
}

bool MakeRoomForConnections(size_t connections, size_t reload, std::string* error) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return true;
  const size_t held = OpenDescriptors();
  const rlim_t wanted = static_cast<rlim_t>(held + connections + reload + kSpareDescriptors);
  if (limit.rlim_cur >= wanted) return true;
  if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted) {
    limit.rlim_cur = wanted;
    if (setrlimit(RLIMIT_NOFILE, &limit) == 0) return true;
  }
  getrlimit(RLIMIT_NOFILE, &limit);
  *error = "--max-connections " + std::to_string(connections) + " needs " + std::to_string(wanted) +
           " file descriptors (" + std::to_string(held) + " held by the dictionaries, listeners and logs, " +
           std::to_string(reload) + " for a reload to hold a new load beside the one served, " +
           std::to_string(kSpareDescriptors) + " for refusing clients over the cap); the hard limit is " +
           (limit.rlim_max == RLIM_INFINITY ? std::string("unlimited") : std::to_string(limit.rlim_max)) +
           ": raise it (ulimit -Hn) or lower --max-connections";
  return false;
}

}  // namespace vokadic::server

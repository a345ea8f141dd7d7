/*
 * Counts places under one mutex: Reserve takes one, Add fills it without counting again, and
 * either Release or Remove gives it back.
 */
#include "server/connection_registry.h"

#include <vector>

namespace vokadic::server {

bool ConnectionRegistry::Reserve() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (reserved_ >= cap_) return false;
  ++reserved_;
  return true;
}

void ConnectionRegistry::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  --reserved_;
}

uint64_t ConnectionRegistry::Add(const std::weak_ptr<Connection>& connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  const uint64_t id = nextId_++;
  connections_.emplace(id, connection);
  return id;
}

void ConnectionRegistry::Remove(uint64_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counting down only when an entry was erased keeps a repeated or unknown id from freeing a
  // place twice.
  if (connections_.erase(id) != 0) --reserved_;
}

void ConnectionRegistry::ShutdownAll() {
  // The references are used and dropped after the lock is released: a destructor that calls Remove
  // would otherwise deadlock on mutex_.
  std::vector<std::shared_ptr<Connection>> open;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [id, weak] : connections_) {
      if (auto connection = weak.lock()) open.push_back(std::move(connection));
    }
  }
  for (const auto& connection : open) connection->Shutdown();
}

size_t ConnectionRegistry::open() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reserved_;
}

}  // namespace vokadic::server

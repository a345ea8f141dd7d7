// The open connections of both protocols: their count against the cap,
// and a way to ask each of them to finish when the server stops.
#ifndef VOKADIC_TOOLS_SERVER_CONNECTION_REGISTRY_H_
#define VOKADIC_TOOLS_SERVER_CONNECTION_REGISTRY_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace vokadic::server {

class Connection {
 public:
  virtual ~Connection() = default;
  virtual void Start() = 0;
  // Finish the answer under way, then close; callable from any thread.
  virtual void Shutdown() = 0;
};

class ConnectionRegistry {
 public:
  explicit ConnectionRegistry(size_t cap) : cap_(cap) {}

  // Takes a place for a new connection; false when all are taken.
  bool Reserve();
  // Gives back a place that was reserved but not used.
  void Release();
  // Enters a connection in a reserved place; its id, for Remove.
  uint64_t Add(const std::weak_ptr<Connection>& connection);
  void Remove(uint64_t id);
  // Asks every open connection to finish.
  void ShutdownAll();
  size_t open() const;

 private:
  const size_t cap_;
  mutable std::mutex mutex_;
  size_t reserved_ = 0;
  uint64_t nextId_ = 1;
  std::unordered_map<uint64_t, std::weak_ptr<Connection>> connections_;
};

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_CONNECTION_REGISTRY_H_

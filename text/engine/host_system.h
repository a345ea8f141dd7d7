// The host's few calls into the operating system: its own file, loading a
// shared library (the text libraries it uses when text first needs them),
// and asking whether a stream is a terminal. Everything else in the host is
// plain C++.
#ifndef VOKADIC_TOOLS_FRONTEND_HOST_SYSTEM_H_
#define VOKADIC_TOOLS_FRONTEND_HOST_SYSTEM_H_

#include <string>

namespace vokadic::text {

// The running program's own file, or empty when it cannot be had.
std::string ExecutablePath();

// True when standard input (or output) is a terminal.
bool StdinIsTerminal();
bool StdoutIsTerminal();

// A loaded shared library, unloaded on destruction.
class SharedLibrary {
 public:
  SharedLibrary() = default;
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Loads the library at `path` (resolving every symbol now). False with
  // `error` holding the loader's message.
  bool Load(const std::string& path, std::string* error);
  // The address of the exported `name`, or nullptr.
  void* Symbol(const char* name) const;
  // Sets `function` to the exported `name`, as its type; false when the
  // library has no such name.
  template <typename Function>
  bool Find(const char* name, Function* function) const {
    *function = reinterpret_cast<Function>(Symbol(name));
    return *function != nullptr;
  }
  void Unload();

 private:
  void* handle_ = nullptr;
};

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_HOST_SYSTEM_H_

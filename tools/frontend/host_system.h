// The host's few calls into the operating system: loading a shared
// library, a private temporary folder of links that is removed however the
// process ends, and asking whether a stream is a terminal. Everything else
// in the host is plain C++.
#ifndef VOKADIC_TOOLS_FRONTEND_HOST_SYSTEM_H_
#define VOKADIC_TOOLS_FRONTEND_HOST_SYSTEM_H_

#include <string>

namespace vokadic::frontend {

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
  void Unload();

 private:
  void* handle_ = nullptr;
};

// A new folder, readable by this user only, under the system's temporary
// folder. Whatever is linked into it is removed with it: on destruction, at
// exit, and when the process is ended by SIGINT, SIGTERM, SIGHUP or
// SIGPIPE. One may exist at a time.
class PrivateFolder {
 public:
  PrivateFolder() = default;
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  bool Create(std::string* error);
  const std::string& path() const { return path_; }
  // Makes `path()/name` a symbolic link to the absolute `target`.
  bool Link(const std::string& target, const std::string& name, std::string* error);
  // Removes the links and the folder now.
  void Remove();

 private:
  std::string path_;
};

}  // namespace vokadic::frontend

#endif  // VOKADIC_TOOLS_FRONTEND_HOST_SYSTEM_H_

// The host's few calls into the operating system: loading a shared
// library, private temporary folders of links that are removed however the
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

// The most private folders one process may hold at once, and the most
// links in each (the library and the twelve data files, with room).
inline constexpr int kMaxPrivateFolders = 16;
inline constexpr int kMaxPrivateLinks = 16;

// A new folder, readable by this user only, under TemporaryRoot(). Whatever is linked into it is removed with it: on
// destruction, at exit, and when the process is ended by any signal that
// can be caught. The folder's name holds the owner's process id, so that
// the folders of an owner that died by a signal that cannot be caught
// (SIGKILL) are removed by the next Create of any process. Several may
// exist at once (up to kMaxPrivateFolders).
class PrivateFolder {
 public:
  PrivateFolder() = default;
  ~PrivateFolder();
  PrivateFolder(PrivateFolder&& other) noexcept;
  PrivateFolder& operator=(PrivateFolder&& other) noexcept;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // False with `error` saying why when TMPDIR is not a usable folder, its
  // path is over-long, or every slot is taken.
  bool Create(std::string* error);
  const std::string& path() const { return path_; }
  // Makes `path()/name` a symbolic link to the absolute `target`.
  bool Link(const std::string& target, const std::string& name, std::string* error);
  // Makes `path()/name` a copy of the file `source`, removed with the
  // folder like a link (a loader that finds the same file twice loads it
  // once; a copy is a file of its own).
  bool Copy(const std::string& source, const std::string& name, std::string* error);
  // Removes the links and the folder now.
  void Remove();

 private:
  bool Add(const std::string& target, const std::string& name, bool copy, std::string* error);

  std::string path_;
  int slot_ = -1;
};

// The folder temporary files go under: $TMPDIR when set; else the first of
// $XDG_RUNTIME_DIR and /dev/shm that is a folder this user can write on a
// file system that is not mounted noexec (both are usually in memory);
// else /tmp. False with `error` naming TMPDIR when it is set but is not a
// folder this user can write: it is reported, never replaced.
bool TemporaryRoot(std::string* root, std::string* error);

// The name prefix of private folders, followed by "<pid>-".
inline constexpr char kPrivateFolderPrefix[] = "vokadic-";

}  // namespace vokadic::frontend

#endif  // VOKADIC_TOOLS_FRONTEND_HOST_SYSTEM_H_

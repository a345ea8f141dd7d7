#include "frontend/host_system.h"

#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vokadic::frontend {
namespace {

namespace fs = std::filesystem;

// The paths to remove, kept in fixed storage so that a signal handler can
// remove them without allocating. The library and the twelve data files.
constexpr int kMaxLinks = 16;
char gLinks[kMaxLinks][PATH_MAX];
int gLinkCount = 0;
char gFolder[PATH_MAX];
bool gHandlersInstalled = false;

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void RemoveAll() {
  for (int i = 0; i < gLinkCount; ++i) unlink(gLinks[i]);
  gLinkCount = 0;
  if (gFolder[0] != '\0') rmdir(gFolder);
  gFolder[0] = '\0';
}

// Removes the folder, then ends the process the way the signal would have.
void OnSignal(int signal) {
  RemoveAll();
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, nullptr);
  raise(signal);
}

void InstallHandlers() {
  if (gHandlersInstalled) return;
  gHandlersInstalled = true;
  atexit(RemoveAll);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kCleanupSignals) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    // A signal the parent chose to ignore stays ignored.
    if (previous.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
}

bool CopyPath(const std::string& path, char* into, std::string* error) {
  if (path.size() >= PATH_MAX) {
    *error = "path too long: " + path;
    return false;
  }
  std::memcpy(into, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

std::string ExecutablePath() {
  std::error_code ignored;
  const fs::path self = fs::read_symlink("/proc/self/exe", ignored);
  return ignored ? std::string() : self.string();
}

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }
bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

SharedLibrary::~SharedLibrary() { Unload(); }

bool SharedLibrary::Load(const std::string& path, std::string* error) {
  Unload();
  // RTLD_LOCAL: the engine's inner symbols never meet the host's.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    *error = why != nullptr ? why : ("cannot load " + path);
    return false;
  }
  return true;
}

void* SharedLibrary::Symbol(const char* name) const {
  return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

void SharedLibrary::Unload() {
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
}

PrivateFolder::~PrivateFolder() { Remove(); }

bool PrivateFolder::Create(std::string* error) {
  if (gFolder[0] != '\0') {
    *error = "a private folder already exists";
    return false;
  }
  std::error_code ignored;
  std::string pattern = (fs::temp_directory_path(ignored) / "vokadic-XXXXXX").string();
  if (ignored) pattern = "/tmp/vokadic-XXXXXX";
  // mkdtemp makes the folder with mode 0700.
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot create a temporary folder " + pattern + ": " + std::strerror(errno);
    return false;
  }
  if (!CopyPath(pattern, gFolder, error)) {
    rmdir(pattern.c_str());
    return false;
  }
  path_ = pattern;
  InstallHandlers();
  return true;
}

bool PrivateFolder::Link(const std::string& target, const std::string& name,
                         std::string* error) {
  if (gLinkCount == kMaxLinks) {
    *error = "too many links in the private folder";
    return false;
  }
  const std::string link = path_ + "/" + name;
  if (!CopyPath(link, gLinks[gLinkCount], error)) return false;
  if (symlink(target.c_str(), link.c_str()) != 0) {
    *error = "cannot link " + link + " to " + target + ": " + std::strerror(errno);
    return false;
  }
  ++gLinkCount;
  return true;
}

void PrivateFolder::Remove() {
  if (path_.empty()) return;
  RemoveAll();
  path_.clear();
}

}  // namespace vokadic::frontend

#include "text/engine/host_system.h"

#include <dirent.h>
#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>

namespace vokadic::frontend {
namespace {

namespace fs = std::filesystem;

// The paths to remove, kept in fixed storage so that a signal handler can
// remove them without allocating or locking. A link is counted before it
// is made and a folder's name is stored where mkdtemp writes it, so a
// signal at any moment finds everything made so far.
struct FolderSlot {
  volatile sig_atomic_t inUse;
  volatile sig_atomic_t linkCount;
  char folder[PATH_MAX];
  char links[kMaxPrivateLinks][PATH_MAX];
};
FolderSlot gSlots[kMaxPrivateFolders];
std::mutex gSlotsLock;  // claiming and releasing slots, not for handlers
bool gHandlersInstalled = false;

// Every signal whose default action ends the process and that a handler
// can catch (SIGKILL and SIGSTOP cannot be caught; the real-time signals
// are added at run time).
constexpr int kCleanupSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
    SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ,
    SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Async-signal-safe: only unlink and rmdir on stored paths.
void RemoveSlot(FolderSlot& slot) {
  for (int i = slot.linkCount - 1; i >= 0; --i) unlink(slot.links[i]);
  slot.linkCount = 0;
  if (slot.folder[0] != '\0') rmdir(slot.folder);
  slot.folder[0] = '\0';
}

void RemoveAll() {
  for (FolderSlot& slot : gSlots) {
    if (slot.inUse) RemoveSlot(slot);
  }
}

// Removes the folders, then ends the process the way the signal would have.
void OnSignal(int signal) {
  RemoveAll();
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, nullptr);
  // Delivered with the default action once this handler returns.
  raise(signal);
}

void CatchSignal(int signal, const struct sigaction& action) {
  struct sigaction previous {};
  if (sigaction(signal, nullptr, &previous) != 0) return;
  // A signal the parent chose to ignore stays ignored, and a handler set
  // by someone else (a sanitizer's, the program's own) is left in place.
  if (previous.sa_handler == SIG_DFL) sigaction(signal, &action, nullptr);
}

void InstallHandlers() {
  if (gHandlersInstalled) return;
  gHandlersInstalled = true;
  atexit(RemoveAll);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kCleanupSignals) CatchSignal(signal, action);
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) CatchSignal(signal, action);
#endif
}

bool CopyPath(const std::string& path, char* into, std::string* error) {
  if (path.size() >= PATH_MAX) {
    *error = "path is over-long (" + std::to_string(path.size()) + " bytes, at most " +
             std::to_string(PATH_MAX - 1) + "): " + path;
    return false;
  }
  std::memcpy(into, path.c_str(), path.size() + 1);
  return true;
}

// The owner's process id from a private folder's name "vokadic-<pid>-XXXXXX",
// or 0 when the name is not one.
pid_t OwnerOf(std::string_view name) {
  const std::string_view prefix = kPrivateFolderPrefix;
  if (name.substr(0, prefix.size()) != prefix) return 0;
  name.remove_prefix(prefix.size());
  long long pid = 0;
  const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (failure != std::errc() || end == name.data() || *end != '-' || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

bool OwnerIsDead(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the private folders, under `root`, of this user's processes that
// no longer run. Only folders that hold what a private folder holds (links
// and copied files, no more of them than it may hold, no folders) are
// removed: anything else was not made by one and is left alone.
void RemoveFoldersOfDeadOwners(const std::string& root) {
  std::error_code failure;
  for (const auto& entry : fs::directory_iterator(root, failure)) {
    const pid_t owner = OwnerOf(entry.path().filename().string());
    if (owner == 0 || owner == getpid() || !OwnerIsDead(owner)) continue;
    struct stat info {};
    if (lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != getuid()) {
      continue;
    }
    bool ours = true;
    int entries = 0;
    for (const auto& inner : fs::directory_iterator(entry.path(), failure)) {
      const fs::file_status status = inner.symlink_status(failure);
      if (!fs::is_symlink(status) && !fs::is_regular_file(status)) ours = false;
      if (++entries > kMaxPrivateLinks) ours = false;
    }
    if (failure || !ours) continue;
    for (const auto& inner : fs::directory_iterator(entry.path(), failure)) {
      unlink(inner.path().c_str());
    }
    rmdir(entry.path().c_str());
  }
}

// Where private folders go when TMPDIR is unset, before /tmp: folders in
// memory, where making the links and removing them writes no disk journal
// (about 1 ms of every --dict run on a disk-backed /tmp).
constexpr char kSharedMemoryRoot[] = "/dev/shm";
constexpr char kLastTemporaryRoot[] = "/tmp";
// Room left under a root for the folder's name and the links' names.
constexpr size_t kMostRootBytes = PATH_MAX / 2;

// A folder that needs no saying when it cannot be used: an absolute path to
// a folder this user can write, on a file system that lets the library
// copied into it be loaded (not mounted noexec).
bool UsableDefaultRoot(const char* folder) {
  if (folder == nullptr || folder[0] != '/' || std::strlen(folder) >= kMostRootBytes) return false;
  struct stat info {};
  if (stat(folder, &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  if (access(folder, W_OK | X_OK) != 0) return false;
  struct statvfs mount {};
  return statvfs(folder, &mount) == 0 && (mount.f_flag & ST_NOEXEC) == 0;
}

int ClaimSlot() {
  std::lock_guard<std::mutex> hold(gSlotsLock);
  for (int i = 0; i < kMaxPrivateFolders; ++i) {
    if (!gSlots[i].inUse) {
      gSlots[i].linkCount = 0;
      gSlots[i].folder[0] = '\0';
      gSlots[i].inUse = 1;
      return i;
    }
  }
  return -1;
}

void ReleaseSlot(int slot) {
  std::lock_guard<std::mutex> hold(gSlotsLock);
  RemoveSlot(gSlots[slot]);
  gSlots[slot].inUse = 0;
}

}  // namespace

bool TemporaryRoot(std::string* root, std::string* error) {
  const char* configured = getenv("TMPDIR");
  if (configured == nullptr || configured[0] == '\0') {
    *root = kLastTemporaryRoot;
    const char* const candidates[] = {getenv("XDG_RUNTIME_DIR"), kSharedMemoryRoot};
    for (const char* candidate : candidates) {
      if (UsableDefaultRoot(candidate)) {
        *root = candidate;
        break;
      }
    }
    return true;
  }
  const std::string folder = configured;
  if (folder.size() >= PATH_MAX) {
    *error = "TMPDIR is over-long (" + std::to_string(folder.size()) + " bytes)";
    return false;
  }
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) {
    *error = "TMPDIR=" + folder + " is not usable: " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    *error = "TMPDIR=" + folder + " is not usable: not a folder";
    return false;
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    *error = "TMPDIR=" + folder + " is not usable: " + std::strerror(errno);
    return false;
  }
  *root = folder;
  return true;
}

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

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : path_(std::move(other.path_)), slot_(std::exchange(other.slot_, -1)) {
  other.path_.clear();
}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::move(other.path_);
    other.path_.clear();
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

bool PrivateFolder::Create(std::string* error) {
  if (slot_ >= 0) {
    *error = "this private folder already exists";
    return false;
  }
  std::string root;
  if (!TemporaryRoot(&root, error)) return false;
  RemoveFoldersOfDeadOwners(root);
  const std::string pattern =
      root + "/" + kPrivateFolderPrefix + std::to_string(getpid()) + "-XXXXXX";
  // Handlers first: a signal from here on removes what exists.
  InstallHandlers();
  const int slot = ClaimSlot();
  if (slot < 0) {
    *error = "too many private folders at once (at most " +
             std::to_string(kMaxPrivateFolders) + ")";
    return false;
  }
  char* folder = gSlots[slot].folder;
  if (pattern.size() >= PATH_MAX) {
    *error = "TMPDIR is over-long: " + pattern;
    ReleaseSlot(slot);
    return false;
  }
  // The first byte last, so a handler never sees half a name.
  std::memcpy(folder + 1, pattern.c_str() + 1, pattern.size());
  std::atomic_signal_fence(std::memory_order_seq_cst);
  folder[0] = pattern[0];
  // mkdtemp fills in the stored name itself and makes the folder 0700.
  if (mkdtemp(folder) == nullptr) {
    *error = "cannot create a temporary folder " + pattern + ": " + std::strerror(errno);
    folder[0] = '\0';
    ReleaseSlot(slot);
    return false;
  }
  slot_ = slot;
  path_ = folder;
  return true;
}

bool PrivateFolder::Link(const std::string& target, const std::string& name,
                         std::string* error) {
  return Add(target, name, /*copy=*/false, error);
}

bool PrivateFolder::Copy(const std::string& source, const std::string& name,
                         std::string* error) {
  return Add(source, name, /*copy=*/true, error);
}

bool PrivateFolder::Add(const std::string& target, const std::string& name, bool copy,
                        std::string* error) {
  if (slot_ < 0) {
    *error = "no private folder to link into";
    return false;
  }
  FolderSlot& slot = gSlots[slot_];
  const int index = slot.linkCount;
  if (index == kMaxPrivateLinks) {
    *error = "too many links in the private folder";
    return false;
  }
  const std::string link = path_ + "/" + name;
  if (!CopyPath(link, slot.links[index], error)) return false;
  // Counted before it exists, so a signal during symlink still removes it.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  slot.linkCount = index + 1;
  if (copy) {
    std::error_code failure;
    fs::copy_file(target, link, failure);
    if (failure) {
      *error = "cannot copy " + target + " to " + link + ": " + failure.message();
      unlink(link.c_str());
      slot.linkCount = index;
      return false;
    }
    return true;
  }
  if (symlink(target.c_str(), link.c_str()) != 0) {
    *error = "cannot link " + link + " to " + target + ": " + std::strerror(errno);
    slot.linkCount = index;
    return false;
  }
  return true;
}

void PrivateFolder::Remove() {
  if (slot_ < 0) return;
  ReleaseSlot(slot_);
  slot_ = -1;
  path_.clear();
}

}  // namespace vokadic::frontend

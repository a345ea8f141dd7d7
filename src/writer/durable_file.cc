/*
 * Wraps the system calls for creating a file whose bytes reach the disk, flushing a folder's
 * entries and holding an exclusive lock on a folder. A new file takes two steps to outlast a
 * crash: WriteFileDurably flushes its contents, then SyncFolder on its parent flushes its name. A
 * FolderLock owns one descriptor, with -1 meaning that nothing is held; once Lock returns true,
 * StillAt tells whether the path still leads to that folder.
 */
#include "writer/durable_file.h"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <process.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vokadic::writer {

#if defined(_WIN32)

namespace {
constexpr char kPosixOnly[] = "installing a dictionary needs a POSIX system";
}  // namespace

bool WriteFileDurably(const std::string&, std::string_view, std::string* error) {
  *error = kPosixOnly;
  return false;
}
bool SyncFolder(const std::string&, std::string* error) {
  *error = kPosixOnly;
  return false;
}
FolderLock::~FolderLock() = default;
bool FolderLock::Lock(const std::string&, void (*)(const std::string&), std::string* error) {
  *error = kPosixOnly;
  return false;
}
void FolderLock::Release() {}
bool FolderLock::StillAt(const std::string&) const { return false; }
bool ProcessIsGone(long long) { return false; }
long long ThisProcess() { return _getpid(); }

#else

namespace {

// Reads errno, so it has to run before close or any other call that may change it.
std::string Failure(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

// After a failed write or flush the partial file stays behind for the caller to remove. O_EXCL
// makes an existing path an error instead of overwriting it.
bool WriteFileDurably(const std::string& path, std::string_view bytes, std::string* error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = Failure("create", path);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so each round goes on from `done`.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = Failure("write", path);
      close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) {
    *error = Failure("flush", path);
    close(fd);
    return false;
  }
  if (close(fd) != 0) {
    *error = Failure("close", path);
    return false;
  }
  return true;
}

bool SyncFolder(const std::string& path, std::string* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = Failure("open", path);
    return false;
  }
  const bool synced = fsync(fd) == 0;
  if (!synced) *error = Failure("flush", path);
  close(fd);
  return synced;
}

FolderLock::~FolderLock() { Release(); }

bool FolderLock::Lock(const std::string& path, void (*onWait)(const std::string& path),
                      std::string* error) {
  // Locking again first drops the earlier descriptor, which would otherwise leak with its lock.
  Release();
  fd_ = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    *error = Failure("open", path);
    return false;
  }
  // Tried without blocking first, so that onWait runs only when there is a holder to wait for.
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno == EWOULDBLOCK && onWait != nullptr) onWait(path);
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    *error = Failure("lock", path);
    Release();
    return false;
  }
  return true;
}

void FolderLock::Release() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor drops the lock
  fd_ = -1;
}

bool FolderLock::StillAt(const std::string& path) const {
  struct stat locked {}, current {};
  // A folder recreated under the same name is another inode, while the open descriptor keeps
  // referring to the old one.
  return fd_ >= 0 && fstat(fd_, &locked) == 0 && stat(path.c_str(), &current) == 0 &&
         locked.st_dev == current.st_dev && locked.st_ino == current.st_ino;
}

bool ProcessIsGone(long long pid) {
  // Signal 0 only tests for the process. EPERM means that it exists but belongs to someone else,
  // so only ESRCH counts as gone.
  return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

long long ThisProcess() { return getpid(); }

#endif

}  // namespace vokadic::writer

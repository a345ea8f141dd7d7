// Files that survive a crash once written, and a lock that keeps two
// builds out of one folder. POSIX only; elsewhere each call fails with a
// message saying so (the tools that install are built for POSIX hosts).
#ifndef VOKADIC_WRITER_DURABLE_FILE_H_
#define VOKADIC_WRITER_DURABLE_FILE_H_

#include <string>
#include <string_view>

namespace vokadic::writer {

// Creates `path` (which must not exist), writes `bytes` and flushes them
// to the disk before returning true.
bool WriteFileDurably(const std::string& path, std::string_view bytes, std::string* error);

// Flushes a folder's entries (its renames, creations and removals) to disk.
bool SyncFolder(const std::string& path, std::string* error);

// An exclusive lock on a folder, held until Release or destruction. Other
// processes that lock the same folder wait; the lock goes with the process
// however it ends.
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Locks the existing folder `path`. When another process holds it,
  // `onWait` is called once (to tell the user) and this waits.
  bool Lock(const std::string& path, void (*onWait)(const std::string& path),
            std::string* error);
  void Release();
  // True while the locked folder is still the one at `path` (another
  // process may have removed or replaced it while this one waited).
  bool StillAt(const std::string& path) const;

 private:
  int fd_ = -1;
};

// True when no process of id `pid` runs (here, in this process's view).
bool ProcessIsGone(long long pid);

// This process's id.
long long ThisProcess();

}  // namespace vokadic::writer

#endif  // VOKADIC_WRITER_DURABLE_FILE_H_

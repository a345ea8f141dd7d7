// File access by path, absolute offset and length, over the Windows
// loader-era file calls: _lopen, _llseek, _lread and _lclose.
#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace vokadic::platform {
namespace {

HFILE AsHfile(FileHandle file) { return static_cast<HFILE>(file); }

}  // namespace

FileHandle OpenFile(HeldFileSet, const char* path) {
  ++Counters().filesOpened;
  const HFILE file = ::_lopen(path, OF_READ);
  return file == HFILE_ERROR ? kInvalidFile : static_cast<FileHandle>(file);
}

int32_t SeekFile(FileHandle file, int32_t offset) {
  if (file == kInvalidFile || offset < 0) return -1;
  const LONG at = ::_llseek(AsHfile(file), offset, FILE_BEGIN);
  return at == HFILE_ERROR ? -1 : static_cast<int32_t>(at);
}

int32_t FileLength(FileHandle file) {
  if (file == kInvalidFile) return -1;
  // _llseek takes a signed 32-bit offset: a file of 2 GiB or more reports
  // an error here, as the format cannot use it anyway.
  const LONG end = ::_llseek(AsHfile(file), 0, FILE_END);
  return end < 0 ? -1 : static_cast<int32_t>(end);
}

int32_t ReadFile(FileHandle file, void* buffer, int32_t count) {
  if (file == kInvalidFile || count < 0) return -1;
  auto* at = static_cast<char*>(buffer);
  int32_t done = 0;
  // A read may deliver less than asked before the end; keep reading.
  while (done < count) {
    const UINT got = ::_lread(AsHfile(file), at + done, static_cast<UINT>(count - done));
    if (got == static_cast<UINT>(HFILE_ERROR)) return done > 0 ? done : -1;
    if (got == 0) break;
    done += static_cast<int32_t>(got);
  }
  return done;
}

// Every read is a copy: the files are not mapped, so that a host may
// replace them while the library is loaded.
const uint8_t* ReadInPlace(FileHandle, int32_t, int32_t* available) {
  *available = 0;
  return nullptr;
}

void CloseFile(FileHandle file) {
  if (file != kInvalidFile) ::_lclose(AsHfile(file));
}

// Every handle opens the file anew: a host may replace the files while the
// DLL is loaded, and a file held open would block that.
HeldFileSet CreateHeldFiles() { return nullptr; }

void DestroyHeldFiles(HeldFileSet) {}

void HoldFile(HeldFileSet, const char*) {}

void ReleaseFiles(HeldFileSet) {}

// Nothing is held, so nothing can go stale or be damaged under a set.
bool HeldFilesAreCurrent(HeldFileSet) { return true; }

bool HeldFilesChanged(HeldFileSet) { return false; }

uint64_t HeldFileFailures(HeldFileSet) { return 0; }

bool PathExists(const char* path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

void PauseMilliseconds(uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace vokadic::platform

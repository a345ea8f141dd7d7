#include "server/dictionary_keeper.h"

#include <sys/stat.h>

#include <cstdio>
#include <utility>

#include "store/format.h"

namespace vokadic::server {

std::string StampsAtPaths(const std::vector<std::string>& folders) {
  std::string stamps;
  for (const std::string& folder : folders) {
    for (const char* name : kDataFileNames) {
      struct stat status {};
      const std::string path = folder + "/" + name;
      stamps += ::stat(path.c_str(), &status) != 0
                    ? std::string("-")
                    : std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
      stamps += ' ';
    }
  }
  return stamps;
}

bool InstallUnderWay(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    struct stat status {};
    if (::lstat((folder + "/" + kInstallMarkerFile).c_str(), &status) == 0) return true;
  }
  return false;
}

DictionaryKeeper::DictionaryKeeper(std::function<void()> reload, const CurrentDictionary* current,
                                   bool reloadOnChange, std::chrono::milliseconds interval)
    : reload_(std::move(reload)),
      current_(current),
      reloadOnChange_(reloadOnChange),
      interval_(interval),
      thread_([this] { Loop(); }) {}

DictionaryKeeper::~DictionaryKeeper() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void DictionaryKeeper::RequestReload() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    asked_ = true;
  }
  wake_.notify_all();
}

void DictionaryKeeper::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, interval_, [this] { return stopping_ || asked_; });
    if (stopping_) return;
    const bool asked = std::exchange(asked_, false);
    lock.unlock();
    if (asked) {
      reload_();
    } else {
      Look();
    }
    lock.lock();
  }
}

void DictionaryKeeper::Look() {
  const std::shared_ptr<const ServedDictionary> served = current_->Get();
  if (served == nullptr) return;
  const std::vector<std::string> folders = served->front().folders();
  // An install under way is looked at again once it has ended.
  if (InstallUnderWay(folders) || served->FilesAreCurrent()) return;
  std::string stamps = StampsAtPaths(folders);
  if (stamps == noticed_) return;
  noticed_ = std::move(stamps);
  std::string named;
  for (const std::string& folder : folders) named += (named.empty() ? "" : ", ") + folder;
  std::fprintf(stderr, "vokadic-server: dictionary changed on disk: %s, %s\n", named.c_str(),
               reloadOnChange_ ? "reloading" : "reload with SIGHUP");
  if (reloadOnChange_) reload_();
}

}  // namespace vokadic::server

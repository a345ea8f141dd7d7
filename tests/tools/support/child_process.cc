#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include <gtest/gtest.h>

extern char** environ;

namespace vokadic::test {
namespace {

constexpr int kSignalStatusBase = 128;
constexpr size_t kReadChunk = 65536;

// A host run by a test keeps no cache in the user's home, unless the test
// gives it a folder of its own.
constexpr char kNoCache[] = "XDG_CACHE_HOME=/nonexistent/vokadic-test";

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& given) {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
  std::vector<std::string> changes{kNoCache};
  changes.insert(changes.end(), given.begin(), given.end());
  for (const std::string& change : changes) {
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(entries, [&name](const std::string& entry) {
      return entry.compare(0, name.size() + 1, name + "=") == 0;
    });
    if (change.find('=') != std::string::npos) entries.push_back(change);
  }
  return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

void CloseFd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment) {
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<std::string> args = argv;
  std::vector<std::string> env = ChildEnvironment(environment);
  std::vector<char*> argPointers = Pointers(args), envPointers = Pointers(env);
  // This process ignores SIGPIPE (below); the child starts as a shell's
  // would, with SIGPIPE at its default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t restored;
  sigemptyset(&restored);
  sigaddset(&restored, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &restored);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  const int spawned = posix_spawn(&pid_, argv[0].c_str(), &actions, &attributes,
                                  argPointers.data(), envPointers.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  in_ = in[1];
  out_ = out[0];
  err_ = err[0];
  if (spawned != 0) {
    pid_ = -1;
    ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
  }
  // A child that stops reading must not end this process with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    Wait();
  }
  CloseFd(&in_);
  CloseFd(&out_);
  CloseFd(&err_);
}

void ChildProcess::Write(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size() && in_ >= 0) {
    const ssize_t n = write(in_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

bool ChildProcess::Drain(int milliseconds) {
  pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  if (out_ < 0 && err_ < 0) return false;
  if (poll(fds, 2, milliseconds) <= 0) return true;
  int* fdOf[2] = {&out_, &err_};
  std::string* into[2] = {&result_.out, &result_.err};
  for (int i = 0; i < 2; ++i) {
    if (fds[i].fd < 0 || fds[i].revents == 0) continue;
    char chunk[kReadChunk];
    const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
    if (n > 0) {
      into[i]->append(chunk, static_cast<size_t>(n));
    } else {
      CloseFd(fdOf[i]);
    }
  }
  return out_ >= 0 || err_ >= 0;
}

bool ChildProcess::WaitForOutput(const std::string& marker, double seconds) {
  return WaitFor(&result_.out, marker, seconds);
}

bool ChildProcess::WaitForError(const std::string& marker, double seconds) {
  return WaitFor(&result_.err, marker, seconds);
}

bool ChildProcess::WaitFor(const std::string* stream, const std::string& marker,
                           double seconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration<double>(seconds);
  constexpr int kPollMilliseconds = 20;
  while (stream->find(marker) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline || !Drain(kPollMilliseconds)) break;
  }
  return stream->find(marker) != std::string::npos;
}

void ChildProcess::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

Finished ChildProcess::Wait() {
  CloseFd(&in_);
  constexpr int kPollMilliseconds = 100;
  while (Drain(kPollMilliseconds)) {
  }
  if (pid_ > 0) {
    int status = 0;
    waitpid(pid_, &status, 0);
    result_.status = WIFEXITED(status) ? WEXITSTATUS(status)
                                       : kSignalStatusBase + WTERMSIG(status);
    pid_ = -1;
  }
  return result_;
}

Finished RunProgram(const std::vector<std::string>& argv, const std::string& input,
                    const std::vector<std::string>& environment) {
  ChildProcess child(argv, environment);
  child.Write(input);
  return child.Wait();
}

}  // namespace vokadic::test

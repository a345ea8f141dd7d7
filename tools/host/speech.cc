#include "host/speech.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/program_path.h"
#include "text/search/search_terms.h"

extern char** environ;

namespace vokadic::host {
namespace {

constexpr int kSpoken = 0;
constexpr int kTrouble = 2;

}  // namespace

std::vector<std::string> SpeechArguments(const std::string& text, const std::string& waveFile) {
  std::vector<std::string> args{kSpeechProgram, "-v",
                                search::HasHan(text) ? kChineseVoice : kEnglishVoice};
  if (!waveFile.empty()) {
    args.push_back("-w");
    args.push_back(waveFile);
  }
  args.push_back("--");
  args.push_back(text);
  return args;
}

int RunSay(const std::string& text, const std::string& waveFile, const char* path) {
  if (text.empty() || text.size() > kMostSpokenBytes) {
    std::fprintf(stderr, "vokadic: --say takes a word or phrase of 1 to %zu bytes\n",
                 kMostSpokenBytes);
    return kTrouble;
  }
  const std::string program = FindProgram(kSpeechProgram, path);
  if (program.empty()) {
    std::fprintf(stderr,
                 "vokadic: --say needs %s, which is not installed (on Debian: apt-get install "
                 "espeak-ng)\n",
                 kSpeechProgram);
    return kTrouble;
  }
  std::vector<std::string> args = SpeechArguments(text, waveFile);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (spawned != 0) {
    std::fprintf(stderr, "vokadic: cannot run %s: %s\n", program.c_str(), std::strerror(spawned));
    return kTrouble;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "vokadic: %s failed\n", program.c_str());
    return kTrouble;
  }
  return kSpoken;
}

}  // namespace vokadic::host

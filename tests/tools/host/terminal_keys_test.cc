// The prompt's key reader on a pipe, with SIGINT raised in the places a
// Ctrl-C can come: while it waits, and while the editor is busy with
// keys typed after it already waiting to be read.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "host/terminal_keys.h"

namespace vokadic::host {
namespace {

class TerminalKeys : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(ends_), 0); }
  void TearDown() override {
    for (int& end : ends_) {
      if (end >= 0) close(end);
    }
  }
  void Type(const std::string& keys) {
    ASSERT_EQ(write(ends_[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  void EndInput() {
    close(ends_[1]);
    ends_[1] = -1;
  }
  int Read() { return ReadTerminalByte(ends_[0]); }

  int ends_[2] = {-1, -1};
};

TEST_F(TerminalKeys, BytesComeInOrderThenTheEnd) {
  const InterruptsAsKeys interrupts;
  Type("ok");
  EndInput();
  EXPECT_EQ(Read(), 'o');
  EXPECT_EQ(Read(), 'k');
  EXPECT_EQ(Read(), EOF);
}

TEST_F(TerminalKeys, ACtrlCWhileWaitingIsAKey) {
  const InterruptsAsKeys interrupts;
  const pthread_t reader = pthread_self();
  std::thread presser([reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(reader, SIGINT);
  });
  EXPECT_EQ(Read(), kKillLine);
  presser.join();
  Type("a");
  EXPECT_EQ(Read(), 'a');
}

TEST_F(TerminalKeys, ACtrlCHeldBackComesBeforeTheKeysTypedAfterIt) {
  const InterruptsAsKeys interrupts;
  // The editor was busy: the Ctrl-C is held back, and "coat" typed after
  // it is ready, so the wait lets no signal in.
  raise(SIGINT);
  Type("coat");
  EXPECT_EQ(Read(), kKillLine);
  for (const char key : std::string("coat")) EXPECT_EQ(Read(), key);
}

volatile sig_atomic_t gProgramsInterrupts = 0;
void CountInterrupt(int) { gProgramsInterrupts = gProgramsInterrupts + 1; }

TEST_F(TerminalKeys, TheProgramsHandlingComesBackWithoutACtrlCLeftOver) {
  struct sigaction counting {};
  counting.sa_handler = CountInterrupt;
  sigemptyset(&counting.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGINT, &counting, &before), 0);
  gProgramsInterrupts = 0;
  {
    const InterruptsAsKeys interrupts;
    raise(SIGINT);  // pressed as the prompt ends, never read
  }
  EXPECT_EQ(gProgramsInterrupts, 0);
  sigset_t mask;
  ASSERT_EQ(sigprocmask(SIG_SETMASK, nullptr, &mask), 0);
  EXPECT_EQ(sigismember(&mask, SIGINT), 0);
  raise(SIGINT);
  EXPECT_EQ(gProgramsInterrupts, 1);
  sigaction(SIGINT, &before, nullptr);
}

}  // namespace
}  // namespace vokadic::host

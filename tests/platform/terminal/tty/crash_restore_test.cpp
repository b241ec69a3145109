// The terminal is given back when the program dies of a crash signal, even a
// stack overflow, where the crash handler has no stack of its own to run on
// unless one is set aside for it.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <string>

#include "platform/terminal/terminal_front_end.h"
#include "platform/terminal/pty_child.h"

namespace {

using terminal_test::run_on_pty;

volatile int depth_limit = -1;  // never reached: the stack runs out first

[[gnu::noinline]] int overflow_the_stack(int n) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(n);
  if (n == depth_limit) return frame[0];
  return overflow_the_stack(n + 1) + frame[0];
}

// The child's body: it takes the terminal as the program does, then runs
// crash, which ends the process one way or another (exit status 3: the
// terminal could not be taken).
template <auto crash>
void with_the_terminal_taken() {
  platform::terminal::TerminalFrontEnd term;
  std::string error;
  if (!term.open(error)) ::_exit(3);
  crash();
}

TEST(CrashRestore, StackOverflowStillGivesTheTerminalBack) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reports a stack overflow itself";
#else
  int status = 0;
  const std::string out = run_on_pty(with_the_terminal_taken<[] {
                                       overflow_the_stack(0);
                                       ::_exit(4);
                                     }>,
                                     status);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const std::size_t taken = out.find("\x1b[?1049h");
  ASSERT_NE(taken, std::string::npos);
  EXPECT_NE(out.find("\x1b[?1049l", taken), std::string::npos) << "the alternate screen was never left";
  EXPECT_NE(out.find("\x1b[?1003l", taken), std::string::npos) << "mouse reports were left on";
  EXPECT_NE(out.find("\x1b[?2004l", taken), std::string::npos) << "bracketed paste was left on";
#endif
}

// In the sanitizer build a fault found ends the program inside the
// sanitizer's runtime, past every signal handler: its report, written into
// the captured output while the screen was taken, is shown once the
// terminal is given back.
TEST(CrashRestore, ASanitizersReportIsShownWithTheTerminalGivenBack) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "built without the sanitizers";
#else
  int status = 0;
  // The undefined-behaviour sanitizer ends the program at the sum.
  const std::string out = run_on_pty(with_the_terminal_taken<[] {
                                       volatile int largest = INT_MAX;
                                       volatile int past = largest + 1;
                                       ::_exit(past == 0 ? 4 : 5);
                                     }>,
                                     status);
  ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::size_t given_back = out.find("\x1b[?1049l", out.find("\x1b[?1049h"));
  ASSERT_NE(given_back, std::string::npos) << "the terminal was not given back";
  EXPECT_NE(out.find("runtime error: signed integer overflow", given_back), std::string::npos) << out;
#endif
}

}  // namespace

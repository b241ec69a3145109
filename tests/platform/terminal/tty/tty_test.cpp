// The tty room on a pseudo-terminal of its own: the terminal taken and
// given back as it was, what is printed meanwhile kept for afterwards, and
// the signals turned into wake-ups the program reads when it is ready.
#include "platform/terminal/tty/tty.h"

#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/terminal/pty_child.h"

namespace {

using platform::terminal::Tty;
using terminal_test::run_on_pty;

int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

TEST(Tty, GivesTheTerminalBackAsItWasWithWhatWasPrintedMeanwhile) {
  int status = 0;
  const std::string out = run_on_pty(
      [] {
        termios before{}, during{}, after{};
        ::tcgetattr(0, &before);
        Tty tty;
        std::string error;
        if (!tty.take(0, 1, error)) ::_exit(3);
        ::tcgetattr(0, &during);
        tty.write(Tty::take_over_screen());
        std::printf("printed meanwhile\n");
        tty.set_restore(4, false);  // as the terminal said they were
        tty.give_back();
        tty.give_back();  // again: nothing more happens
        ::tcgetattr(0, &after);
        const bool raw = !(during.c_lflag & (ECHO | ICANON | ISIG));
        const bool same = before.c_lflag == after.c_lflag && before.c_iflag == after.c_iflag &&
                          before.c_oflag == after.c_oflag;
        ::_exit(raw && same ? 0 : 4);
      },
      status);
  EXPECT_EQ(exit_code(status), 0) << "raw while taken, the modes as they were after";
  const std::size_t taken = out.find("\x1b[?1049h");
  const std::size_t left = out.find("\x1b[?1049l");
  ASSERT_NE(taken, std::string::npos);
  ASSERT_NE(left, std::string::npos);
  EXPECT_LT(taken, left);
  EXPECT_NE(out.find("\x1b[4 q\x1b[?7l"), std::string::npos) << "cursor style and auto-wrap as they were";
  const std::size_t printed = out.find("printed meanwhile");
  EXPECT_NE(printed, std::string::npos);
  EXPECT_GT(printed, left) << "shown on the user's screen, not the alternate one";
  EXPECT_EQ(out.find("\x1b[?1049l", left + 1), std::string::npos) << "given back once";
}

// A signal only wakes the program; it acts on it when it reads the wake-ups.
TEST(Tty, SignalsBecomeWakeUps) {
  struct Case {
    int sig;
    int code;  // what the child found: 10 a resize, 20 + the signal a shutdown
  } cases[] = {{SIGWINCH, 10}, {SIGTERM, 20 + SIGTERM}, {SIGHUP, 20 + SIGHUP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sig);
    static int sig;
    sig = c.sig;
    int status = 0;
    run_on_pty(
        [] {
          Tty tty;
          std::string error;
          if (!tty.take(0, 1, error)) ::_exit(3);
          ::raise(sig);
          pollfd p{tty.wake_fd(), POLLIN, 0};
          if (::poll(&p, 1, 5000) != 1) ::_exit(5);
          const Tty::Wakeups w = tty.take_wakeups();
          tty.give_back();
          ::_exit(w.resized ? 10 : w.shutdown_signal ? 20 + w.shutdown_signal : 6);
        },
        status);
    EXPECT_EQ(exit_code(status), c.code);
  }
}

TEST(Tty, OneTerminalAtATime) {
  int status = 0;
  run_on_pty(
      [] {
        Tty first, second;
        std::string error;
        if (!first.take(0, 1, error)) ::_exit(3);
        const bool refused = !second.take(0, 1, error) && !error.empty();
        first.give_back();
        const bool again = second.take(0, 1, error);  // once the first gave it back
        second.give_back();
        ::_exit(refused && again ? 0 : 4);
      },
      status);
  EXPECT_EQ(exit_code(status), 0);
}

}  // namespace

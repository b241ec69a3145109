// The real program in a terminal: the mouse's right button as Esc, Ctrl-C
// harmless, and the terminal given back however the program ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "quillfin_screens.h"

namespace {

using e2e::PtyProgram;
using e2e::TempDir;
using e2e::VirtualTerminal;

constexpr auto program_in = e2e::quillfin_from_shell;

// The count given to text() is cells, not bytes, so 2 covers the two corner characters although
// each takes three bytes in UTF-8.
bool started(const VirtualTerminal& t) {
  return t.alt_screen() && t.text(0, 0, 2) == "╔═" && t.contains("Predictions for");
}

bool given_back(const VirtualTerminal& t) { return e2e::given_back(t, e2e::SHELL_PROMPT); }

TEST(ProgramInTerminal, RightButtonReleaseActsAsEsc) {
  TempDir dir;
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(started)) << p.screen().screen_text();
  p.mouse_click(3, 12, 40);
  EXPECT_EQ(p.wait_exit(), 0);
  EXPECT_TRUE(given_back(p.screen())) << p.screen().screen_text();
}

TEST(ProgramInTerminal, CtrlCNeverEndsTheProgram) {
  TempDir dir;
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(started));
  const std::string before = p.screen().screen_text();
  p.ctrl('c');
  p.settle(300);
  // A wait of 0 ms reads nothing and just returns the status recorded so far, so settle() has to
  // come first to notice an exit.
  EXPECT_FALSE(p.wait_exit(0).has_value());
  EXPECT_EQ(p.screen().screen_text(), before);
  // Leaving on Esc shows that the program still takes input after Ctrl-C and is not merely
  // hanging.
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

TEST(ProgramInTerminal, EndedFromOutsideGivesTheTerminalBack) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    PtyProgram p(program_in(dir));
    ASSERT_TRUE(p.wait_for(started));
    p.signal(sig);
    // wait_exit() gives the same number for an exit with this status and for death by the signal
    // (SIGTERM 15 gives 143), so the screen check below is needed too.
    EXPECT_EQ(p.wait_exit(), 128 + sig);
    EXPECT_TRUE(given_back(p.screen())) << p.screen().screen_text();
  }
}

}  // namespace

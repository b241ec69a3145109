// The terminal front end on a pseudo-terminal: what it gives back to the
// terminal at the end, from what the terminal said at the start.
#include "platform/terminal/terminal_front_end.h"

#include <gtest/gtest.h>

#include <string>

#include "pty_child.h"

namespace {

using terminal_test::run_on_pty;

// Auto-wrap comes back as the terminal said it was (DECRQM: 1 set, 2
// reset, 3 permanently set, 4 permanently reset), on when it did not say.
TEST(TerminalFrontEnd, AutoWrapComesBackAsTheTerminalSaidItWas) {
  struct Case {
    const char* answer;
    char restored;  // 'h' on, 'l' off
  };
  const Case cases[] = {
      {"\x1b[?7;1$y", 'h'}, {"\x1b[?7;2$y", 'l'}, {"\x1b[?7;3$y", 'h'},
      {"\x1b[?7;4$y", 'l'}, {"\x1b[?7;0$y", 'h'}, {"", 'h'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.answer)));
    int status = 0;
    const std::string out = run_on_pty(
        [] {
          platform::terminal::TerminalFrontEnd term;
          std::string error;
          if (!term.open(error)) ::_exit(3);
          term.close();
          ::_exit(0);
        },
        status, "\x1b[?7$p", c.answer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // The front end turns auto-wrap off while it has the screen; what it
    // sends last is what the terminal keeps.
    const std::size_t on = out.rfind("\x1b[?7h"), off = out.rfind("\x1b[?7l");
    ASSERT_NE(off, std::string::npos);
    EXPECT_EQ(on != std::string::npos && on > off ? 'h' : 'l', c.restored);
  }
}

}  // namespace

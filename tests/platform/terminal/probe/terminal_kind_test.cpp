#include <gtest/gtest.h>

#include "platform/terminal/probe/terminfo_query.h"

namespace {

using platform::terminal::ColourDepth;
using platform::terminal::terminal_kind;

TEST(TerminalKind, ColoursAndMouseFromTerminfoAndColorterm) {
  struct Case {
    const char* term;
    const char* colorterm;
    ColourDepth depth;
    bool mouse;
  } cases[] = {
      {"xterm-256color", nullptr, ColourDepth::Colours256, true},
      {"xterm-256color", "truecolor", ColourDepth::TrueColour, true},
      {"xterm-256color", "24bit", ColourDepth::TrueColour, true},
      {"xterm-256color", "yes", ColourDepth::Colours256, true},
      {"screen", nullptr, ColourDepth::Colours8, true},
      {"tmux-256color", nullptr, ColourDepth::Colours256, true},
      {"linux", nullptr, ColourDepth::Colours8, true},
      // A terminal its entry knows to have no colours stays monochrome.
      {"vt100", nullptr, ColourDepth::Mono, false},
      {"vt100", "truecolor", ColourDepth::Mono, false},
      {"dumb", nullptr, ColourDepth::Mono, false},
      // No entry on this machine (a terminal reached over ssh, say): nothing
      // is known, unless the terminal itself says it is a modern colour one.
      {"no-such-terminal", nullptr, ColourDepth::Mono, false},
      {"no-such-terminal", "truecolor", ColourDepth::TrueColour, true},
      {"no-such-terminal", "24bit", ColourDepth::TrueColour, true},
  };
  for (const auto& c : cases) {
    const auto kind = terminal_kind(c.term, c.colorterm);
    const std::string what = std::string(c.term) + " COLORTERM=" + (c.colorterm ? c.colorterm : "(unset)");
    EXPECT_EQ(kind.depth, c.depth) << what;
    EXPECT_EQ(kind.mouse, c.mouse) << what;
  }
}

}  // namespace

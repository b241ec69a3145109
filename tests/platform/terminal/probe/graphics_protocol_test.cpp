/*
 * Checks how a pixel protocol is picked from a terminal's answers and an optional override, and
 * how environment variables alone mark a terminal as one that shows iTerm2 images. The two tests
 * share no state: one passes ready-made answers to choose_protocol, the other builds an
 * environment block for probe_environment and reads one flag of the result. Both walk a table, so
 * a new rule can be covered by a new row.
 */
#include "platform/terminal/probe/graphics_protocol.h"
#include "platform/terminal/probe/probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::terminal::choose_protocol;
using platform::terminal::probe_environment;
using platform::terminal::PixelProtocol;
using platform::terminal::ProtocolAnswers;

TEST(GraphicsProtocol, KittyThenSixelThenItermThenSymbolsUnlessOverridden) {
  struct Case {
    // Filled by position, so reordering its fields changes what the rows mean; rows with three
    // values leave the fourth at its default.
    ProtocolAnswers answers;
    // Null means no override, and an empty string acts the same, without a warning.
    const char* override_name;
    PixelProtocol want;
    bool warned;
  } cases[] = {
      {{true, true, true}, nullptr, PixelProtocol::Kitty, false},
      {{false, true, true}, nullptr, PixelProtocol::Sixel, false},
      {{false, false, true}, nullptr, PixelProtocol::Iterm, false},
      // A terminal whose sixel replaces whole cells gets iTerm2 images where
      // it shows them, sixel where it does not.
      {{false, true, true, true}, nullptr, PixelProtocol::Iterm, false},
      {{false, true, false, true}, nullptr, PixelProtocol::Sixel, false},
      {{true, true, true, true}, nullptr, PixelProtocol::Kitty, false},
      {{false, true, true, true}, "sixel", PixelProtocol::Sixel, false},
      {{false, false, false}, nullptr, PixelProtocol::None, false},
      {{false, false, false}, "", PixelProtocol::None, false},
      {{false, false, false}, "kitty", PixelProtocol::Kitty, false},
      {{true, false, false}, "sixel", PixelProtocol::Sixel, false},
      {{true, true, false}, "iterm", PixelProtocol::Iterm, false},
      {{true, true, true}, "symbols", PixelProtocol::None, false},
      // A name it does not know leaves the terminal's answers to decide.
      {{false, true, false}, "Sixel", PixelProtocol::Sixel, true},
      {{false, false, false}, "png", PixelProtocol::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.override_name ? c.override_name : "(none)");
    // Fresh for each case, so a warning from one row cannot count for the next.
    std::string warning;
    EXPECT_EQ(choose_protocol(c.answers, c.override_name, warning), c.want);
    EXPECT_EQ(!warning.empty(), c.warned) << warning;
    if (c.warned) {
      EXPECT_NE(warning.find("kitty, sixel, iterm, symbols"), std::string::npos);
    }
  }
}

TEST(GraphicsProtocol, ItermImagesWhereTheEnvironmentNamesSuchATerminal) {
  struct Case {
    std::vector<std::string> env;
    bool iterm;
  } cases[] = {
      {{"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, true},
      {{"TERM=xterm-256color", "LC_TERMINAL=iTerm2"}, true},
      {{"TERM=xterm-256color"}, false},
      {{"TERM=xterm-kitty"}, false},
      {{}, false},
  };
  for (Case& c : cases) {
    std::vector<char*> envp;
    // The pointers lead into the strings of c.env, which must stay unchanged until the probe has
    // run; data() gives a writable char* only because c is not const.
    for (std::string& e : c.env) envp.push_back(e.data());
    envp.push_back(nullptr);
    EXPECT_EQ(probe_environment(envp.data(), true).iterm_images, c.iterm) << (c.env.empty() ? "" : c.env.back());
  }
}

}  // namespace

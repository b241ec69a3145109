// Answers to the start-up questions that no real terminal gives: they are
// ignored, and the chart opens as it would without them.
#include <gtest/gtest.h>

#include <string>

#include "quillfin_screens.h"

namespace {

using e2e::PtyProgram;
using e2e::TempDir;

TEST(ProbeAnswers, AnswersOutOfRangeLeaveTheChartAsWithout) {
  struct Case {
    const char* what;
    const char* graphics;  // QUILLFIN_GRAPHICS
    std::string query, answer;
    const char* image;  // what starts the chart's image
  } cases[] = {
      // A cell of 30000x30000 pixels made a picture too large to hold.
      {"kitty, a huge cell", "", "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\",
       "\x1b_Gi=31;OK\x1b\\\x1b[6;30000;30000t", "\x1b_Ga=T"},
      // A sixel area of 99999x99999 pixels made one of gigabytes.
      {"sixel, a huge area", "sixel", "\x1b[?2;1;0S", "\x1b[?2;0;99999;99999S", "\x1bP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    auto options = e2e::quillfin_in(dir);
    options.cell_width = 8;
    options.cell_height = 16;
    if (*c.graphics) options.env = {{"QUILLFIN_GRAPHICS", c.graphics}};
    options.answers = {{c.query, c.answer}};
    PtyProgram p(options);
    ASSERT_TRUE(p.wait_for(e2e::menu_shown)) << p.screen().screen_text();
    const std::size_t menu = p.output().size();
    p.type("c");
    ASSERT_TRUE(p.wait_for([&](const e2e::VirtualTerminal&) {
      return p.output().find(c.image, menu) != std::string::npos;
    })) << p.screen().screen_text();
    p.settle();
    // The picture stays within the terminal's 80x25 cells of 8x16.
    EXPECT_LT(p.output().size() - menu, 400'000u);
    p.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(p.wait_for(e2e::menu_shown)) << p.screen().screen_text();
    p.key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(p.wait_exit(), 0);
  }
}

// Over a slow link an answer may come after the first frame: the screen is
// drawn again in what it tells.
TEST(ProbeAnswers, ALateAnswerRedrawsTheScreenInItsColours) {
  TempDir dir;
  PtyProgram::Options options = e2e::program_options(TERMINAL_PROBE_BINARY, dir);
  options.term = "xterm";  // an entry of 8 colours, and no answer yet
  PtyProgram p(options);
  // The probe's grid of colours: foreground 0 on background 6 (brown) at row 13.
  auto brown_shown = [](const e2e::VirtualTerminal& t) { return t.cell(13, 9).attr() == 0x60; };
  ASSERT_TRUE(p.wait_for([](const e2e::VirtualTerminal& t) { return t.text(0, 0, 1) == "╔"; }));
  EXPECT_FALSE(brown_shown(p.screen())) << "8 colours of the terminal's own: brown shows as red";
  p.send_raw("\x1bP>|XTerm(379)\x1b\\");
  EXPECT_TRUE(p.wait_for(brown_shown)) << "xterm has direct colour";
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 3);  // the probe's own exit status
}

}  // namespace

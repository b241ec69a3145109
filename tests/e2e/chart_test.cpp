// The chart as a user meets it: 'C' in the main menu, the cursor read-out,
// the species table toggle, and the two ways back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "quillfin_screens.h"

namespace {

using e2e::PtyProgram;
using e2e::TempDir;
using e2e::VirtualTerminal;
using e2e::chart_done;
using e2e::menu_shown;
constexpr auto program_in = e2e::quillfin_in;

// How many of the species table's names can be read. Names that share
// character cells may hide parts of each other, so not all eight need be.
int species_names(const VirtualTerminal& t) {
  int n = 0;
  for (const char* name : {"Catfish", "Crappie", "Largemouth", "Striped", "Sunfish", "Trout",
                           "Walleye", "White Bass"})
    n += t.contains(name);
  return n;
}

bool chart_shown(const VirtualTerminal& t) { return chart_done(t) && species_names(t) >= 4; }

TEST(Chart, OpensFromTheMenuReadsTheCursorTogglesTheTableAndReturns) {
  TempDir dir;
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  const std::string menu = p.screen().screen_text();

  p.type("c");
  ASSERT_TRUE(p.wait_for(chart_shown)) << p.screen().screen_text();
  // Column 637 stands for 16:00 standard time of the day before plus 636
  // columns of 6 minutes: 7:36, or 8:36 in daylight time (today decides).
  auto reads = [](const char* standard, const char* daylight) {
    return [=](const VirtualTerminal& t) { return t.contains(standard) || t.contains(daylight); };
  };
  // No read-out while the cursor is at the edge.
  EXPECT_FALSE(reads("7:36", "8:36")(p.screen()));
  p.key(VTERM_KEY_LEFT);
  ASSERT_TRUE(p.wait_for(reads("7:36", "8:36"))) << p.screen().screen_text();
  p.key(VTERM_KEY_LEFT);
  ASSERT_TRUE(p.wait_for(reads("7:30", "8:30"))) << p.screen().screen_text();

  p.type("t");
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) {
    return chart_done(t) && species_names(t) == 0;
  })) << p.screen().screen_text();
  p.type("T");
  ASSERT_TRUE(p.wait_for(chart_shown)) << p.screen().screen_text();

  p.key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(p.wait_for([&](const VirtualTerminal& t) { return t.screen_text() == menu; }))
      << p.screen().screen_text();

  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

TEST(Chart, CtrlCReturnsToTheRestoredMenu) {
  TempDir dir;
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  const std::string menu = p.screen().screen_text();
  p.type("c");
  ASSERT_TRUE(p.wait_for(chart_shown)) << p.screen().screen_text();
  p.ctrl('c');
  ASSERT_TRUE(p.wait_for([&](const VirtualTerminal& t) { return t.screen_text() == menu; }))
      << p.screen().screen_text();
  // The program still runs and takes keys: a second chart opens afresh.
  p.type("c");
  ASSERT_TRUE(p.wait_for(chart_shown)) << p.screen().screen_text();
  p.key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(p.wait_for(menu_shown));
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

}  // namespace

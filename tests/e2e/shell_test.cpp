// The program as a user meets it: the start-up screen, the date dialog, the
// information window and the way out, through the real binary in a terminal.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "quillfin_screens.h"

namespace {

using e2e::PtyProgram;
using e2e::TempDir;
using e2e::VirtualTerminal;
using e2e::menu_shown;

// A constant pointer to the helper that builds the start options for a directory. Some tests
// change those options, the rows or TERM, before they start the program.
constexpr auto program_in = e2e::quillfin_from_shell;

// Row 2's date, e.g. "March 10, 1994".
bool date_line_shows(const VirtualTerminal& t, const std::string& date) {
  // The search is anchored on both sides, by " on " before the date and the closing mark after it.
  // The whole date has to match, so "March 1, 1994" is not found in a row that shows March 10 or
  // March 11.
  return t.text(2).find(" on " + date + " ◄") != std::string::npos;
}

// START_UP_SCREEN masks the inside of rows 1 to 3 because the date there changes from day to day.
// The whole-screen check therefore says nothing about the status line, and the test reads row 2
// separately for the place, the year and the colour.
TEST(Shell, StartUpScreen) {
  TempDir dir;
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  EXPECT_TRUE(e2e::screen_is(p.screen(), e2e::START_UP_SCREEN));
  const std::string status = p.screen().text(2);
  EXPECT_NE(status.find("► Predictions for Aurora Center on "), std::string::npos) << status;
  EXPECT_NE(status.find(", 1994 ◄"), std::string::npos) << status;
  // 0x6F is white on brown, the colour of status texts, which the masked row leaves uncompared.
  EXPECT_EQ(p.screen().cell(2, 14).attr(), 0x6F);
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

// E, D, A on a screen hidden by the size message would delete the first
// special place and reset the location: nothing happens until it shows again.
TEST(Shell, KeysTypedWhileTheTerminalIsTooSmallDoNothing) {
  TempDir dir;
  // The last step compares the file byte for byte, so this text has to be exactly what the program
  // writes back, trailing blank of the first line included.
  const std::string profile =
      "A A A  46 LPT1        LAT    LON  TimeZone \n"
      "........NAME........ ##,## ###,## ##\n"
      "Deep Hole            43,10  97,00  6\n";
  // The stream is a temporary, destroyed at the end of this statement, so the file is written and
  // closed before the program starts.
  std::ofstream(dir.file("userpro.fil"), std::ios::binary) << profile;
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  // Row 22 holds the located line. It is kept from before the resize so that a reset of the
  // location would show as a difference afterwards.
  const std::string location = p.screen().text(22);
  p.resize(20, 60);
  ASSERT_TRUE(p.wait_for_text("at least 80 x 25")) << p.screen().screen_text();
  p.type("eda");
  // The keys have to be dealt with while the size message still stands. If the terminal grew too
  // early, they could reach the menu and the test would check something else.
  p.settle();
  p.resize(25, 80);
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  EXPECT_FALSE(p.screen().contains("Do you wish")) << p.screen().screen_text();
  EXPECT_EQ(p.screen().text(22), location);
  p.key(VTERM_KEY_ESCAPE);
  ASSERT_EQ(p.wait_exit(), 0);
  // Read only after the exit, since quitting writes the profile. A deleted place would be gone
  // from the file even if the screen looked right.
  EXPECT_EQ(e2e::read_file(dir.file("userpro.fil")), profile);
}

// 80x24 is many terminals' own size: the size message names a way out, and
// it quits as the quit entry does, with the profile written, where every
// other key is dropped.
TEST(Shell, QQuitsFromTheSizeMessage) {
  TempDir dir;
  PtyProgram::Options o = program_in(dir);
  o.rows = 24;
  PtyProgram p(o);
  ASSERT_TRUE(p.wait_for_text("or press Q to quit")) << p.screen().screen_text();
  // At the main menu either of these keys would quit, Esc directly and H as the quit entry. The
  // message still standing afterwards shows that both were dropped.
  p.key(VTERM_KEY_ESCAPE);
  p.type("h");
  p.settle();
  EXPECT_TRUE(p.screen().contains("this one has 80 x 24")) << p.screen().screen_text();
  p.type("q");
  EXPECT_EQ(p.wait_exit(), 0);
  EXPECT_TRUE(e2e::given_back(p.screen(), e2e::SHELL_PROMPT)) << p.screen().screen_text();
  std::ifstream profile(dir.file("userpro.fil"));
  std::string settings;
  std::getline(profile, settings);
  // The directory started without a profile, so the program made this one. Only the first 15
  // characters of its settings line are compared, up to the blank after LPT1.
  EXPECT_EQ(settings.substr(0, 15), "A A A  46 LPT1 ");
}

// Reverse video is the only attribute checked here, as a monochrome screen has no colours to
// compare. The highlighted entry is expected not reversed, which sets it apart from the reversed
// menu lines around it.
TEST(Shell, MonochromeTerminal) {
  // Without colours the screen is light on black; only the menu lines and
  // the calendar are in reverse video, and the highlight stands out of them.
  TempDir dir;
  PtyProgram::Options o = program_in(dir);
  o.term = "xterm-mono";
  PtyProgram p(o);
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  struct Case {
    const char* what;
    int row, col;
    bool reverse;
  };
  const Case start_up[] = {
      {"the blue screen", 12, 3, false},  {"the outer frame", 0, 0, false},
      {"a status line's text", 2, 14, false}, {"a corner value", 23, 2, false},
      {"a menu line", 9, 20, true},       {"the highlighted entry", 10, 20, false},
  };
  // The lambda holds the program by reference and reads the screen as it is at each call, so it
  // serves both the start-up screen and the calendar opened later.
  auto check = [&p](const Case& c) {
    EXPECT_EQ(p.screen().cell(c.row, c.col).reverse, c.reverse) << c.what;
  };
  for (const Case& c : start_up) check(c);
  p.type("b");
  ASSERT_TRUE(p.wait_for_text("Su Mo Tu We Th Fr Sa"));
  for (const Case& c : {Case{"the day field", 12, 41, false}, Case{"the calendar", 13, 50, true}}) {
    check(c);
  }
  // Three layers are left one by one: the day field, the month menu, then the program itself. Each
  // wait confirms that a layer is gone before the next Esc is sent.
  p.key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) { return !t.contains("Enter the beginning day:"); }));
  p.key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) { return !t.contains("Month ?"); }));
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

// The steps build on each other: each dialog opens on the date the one before it set, so the days
// run 10, 18, 19 and then stay at 19. A step moved or removed changes the days expected after it.
TEST(Shell, DateDialogChangesTheDateLine) {
  TempDir dir;
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(menu_shown));
  // Esc in the day field: the month menu; March, then a typed day.
  ASSERT_TRUE(e2e::choose_date(p, "c", "        March         ", "10")) << p.screen().screen_text();
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) { return date_line_shows(t, "March 10, 1994"); }))
      << p.screen().text(2);
  // The highlight offers the display next.
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) { return t.cell(10, 20).attr() == 0x4E; }));

  // Again, with the arrows: the 10th, Right, Down is the 18th.
  p.type("b");
  ASSERT_TRUE(p.wait_for_text("Enter the beginning day:"));
  // Right adds a day and Down a week: 10 becomes 11, then 18.
  p.key(VTERM_KEY_RIGHT);
  p.key(VTERM_KEY_DOWN);
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) {
    // Both the two digits and their white on brown are awaited, so Enter is sent only once the
    // field shows the new day.
    return t.text(12, 41, 2) == "18" && t.cell(12, 41).attr() == 0x6F;
  })) << p.screen().screen_text();
  p.key(VTERM_KEY_ENTER);
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) { return date_line_shows(t, "March 18, 1994"); }))
      << p.screen().text(2);

  // The mouse: a move of one cell to the right is the Right arrow, the left
  // button is Enter.
  p.type("b");
  ASSERT_TRUE(p.wait_for_text("Enter the beginning day:"));
  // The first move gives the pointer a known cell to start from; the second, one column further,
  // is the step that turns 18 into 19.
  p.mouse_move(12, 40);
  p.mouse_move(12, 41);
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) { return t.text(12, 41, 2) == "19"; }))
      << p.screen().screen_text();
  // The click lands on the cell the pointer is already in, so it adds no movement that could
  // change the day before it is accepted.
  p.mouse_click(1, 12, 41);
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) { return date_line_shows(t, "March 19, 1994"); }))
      << p.screen().text(2);

  // The right button leaves the day field and the month menu: nothing changes.
  p.type("b");
  ASSERT_TRUE(p.wait_for_text("Enter the beginning day:"));
  // Left moves the field from 19 to 18 first. Without it, a right button that wrongly accepted the
  // day would leave the same date and go unnoticed.
  p.key(VTERM_KEY_LEFT);
  p.mouse_click(3, 12, 40);
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) { return !t.contains("Enter the beginning day:"); }));
  // The first click closed only the day field; this one leaves the month menu below it.
  p.mouse_click(3, 12, 40);
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) {
    return !t.contains("Month ?") && date_line_shows(t, "March 19, 1994");
  })) << p.screen().screen_text();
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

TEST(Shell, InformationWindowThenQuitGivesTheTerminalBack) {
  TempDir dir;
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(menu_shown));
  p.type("g");
  ASSERT_TRUE(p.wait_for_text("<<< Strike a key when ready to proceed >>>"));
  // A reference, not a copy: it follows the live screen, so the same name serves for the window
  // now and for the user's screen after the exit.
  const VirtualTerminal& t = p.screen();
  // All 25 rows start as white between yellow edge cells, then the first and last are replaced by
  // all yellow. That leaves rows 1 to 23 white inside the outer frame.
  std::vector<std::string_view> white_on_blue(25, "bwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwb");
  white_on_blue.front() = white_on_blue.back() =
      "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
  const e2e::ExpectedScreen information{
      {
          "╔══════════════════════════════════════════════════════════════════════════════╗",
          "║┌────────────────────────────────────────────────────────────────────────────┐║",
          "║│                   Welcome to Quillfin Prediction                           │║",
          "║│ program finds and graphically displays astronomic data needed to predict   │║",
          "║│ optimum wildlife activity times. Location, month and day can be changed.   │║",
          "║│       See the accompanying READ.ME file for more operating details.        │║",
          "║│ Areas under the lower curve indicate predicted game activity. Higher is    │║",
          "║│ better. The predictions account for MOONRISE, SUNRISE, MOONSET,            │║",
          "║│ MOONPHASE, MOON_TRANSIT, EARTH-MOON_DISTANCE, SEASON, and SUNSET.          │║",
          "║│ The prediction curve is then mathematically smoothed. ESC, Enter, Arrows,  │║",
          "║│ Keys, and SpaceBar perform as expected. Typing a 'P', while viewing the    │║",
          "║│ graphics display, will format the display for the printer and send it to   │║",
          "║│ the selected output. A 'T' toggles the display. Each state has a version.  │║",
          "║│                           Good Luck Fishin' !                              │║",
          "║│                                                                            │║",
          "║│                                                                            │║",
          "║│                                                                            │║",
          "║│                                                                            │║",
          "║│                                                                            │║",
          "║│                                                                            │║",
          "║│                                                                            │║",
          "║│                                                                            │║",
          "║│                                                                            │║",
          "║└─────────────────<<< Strike a key when ready to proceed >>>─────────────────┘║",
          "╚══════════════════════════════════════════════════════════════════════════════╝",
      },
      white_on_blue,
      e2e::QUILLFIN_COLOURS};
  EXPECT_TRUE(e2e::screen_is(t, information));
  p.type(" ");
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& s) { return !s.contains("Welcome to Quillfin"); }));
  // Row 14 is entry G, the one just chosen. After the window closes the highlight stays on it,
  // unlike after the date dialog, where it goes to row 10.
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& s) { return s.cell(14, 20).attr() == 0x4E; }));
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
  EXPECT_TRUE(e2e::given_back(t, e2e::SHELL_PROMPT)) << t.screen_text();
  std::ifstream profile(dir.file("userpro.fil"));
  std::string settings;
  std::getline(profile, settings);
  // Nothing was changed in this session, yet quitting still writes a profile with these settings.
  EXPECT_EQ(settings.substr(0, 15), "A A A  46 LPT1 ");
}

}  // namespace

/*
 * Runs the main menu from scripted input and checks the window it draws, the entry it highlights
 * next and the ways out of its loop. The loop starts on the display entry, and after a choice the
 * highlight moves to the entry that follows in the order of work. The fixture keeps the menu's
 * window open around a test, which then runs the whole loop or calls the dispatcher directly.
 * Steps are queued first and run in order while the program waits for input. Entries count from 0,
 * so letter C is 2.
 */
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/video.h"
#include "chart/chart_abort.h"
#include "screen_compare.h"
#include "shell/status_lines.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// The main menu's window, rows 7 to 16 from column 18, with one entry
// highlighted.
e2e::ExpectedScreen main_menu_lit(int entry) {
  // The frame's top and bottom with eight items between them. The views refer to string literals,
  // which last as long as the program, so the returned picture cannot outlive its text.
  static const std::string_view text[] = {
      "╔════════╣ Quillfin Predictions ╠════════╗",
      "║ A. Pick a location for predictions     ║",
      "║ B. Set the date for the predictions    ║",
      "║ C. Graphically display the predictions ║",
      "║ D. Search DataBase for a Specific name ║",
      "║ E. Add or Remove a Special selection   ║",
      "║ F. Assign a printer and output port    ║",
      "║ G. Read information about this program ║",
      "║ H. ♦ Quit/Exit/End/Abort/Stop/Escape ♦ ║",
      "╚════════════════════════════════════════╝",
  };
  static const std::string_view frame = "ffffffffffffffffffffffffffffffffffffffffff";
  static const std::string_view line = "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmf";
  static const std::string_view lit = "fhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhf";
  e2e::ExpectedScreen menu{{std::begin(text), std::end(text)}, {}, e2e::QUILLFIN_COLOURS};
  menu.attributes.push_back(frame);
  // One attribute row for each item, which has to agree with the eight item rows of the text.
  // Entry 2 lights the third item, on screen row 7 + 1 + 2 = 10; a number outside the items would
  // light none.
  for (int i = 0; i < shell::MAIN_MENU_ITEMS; ++i) menu.attributes.push_back(i == entry ? lit : line);
  menu.attributes.push_back(frame);
  return menu;
}

// Passes on the comparison's own result instead of a bool, so that EXPECT_TRUE can print its
// message when the menu differs.
testing::AssertionResult menu_lit_at(int entry) {
  return e2e::region_is(e2e::headless_screen(), 7, 18, main_menu_lit(entry));
}

TEST(MainMenuStart, FollowsTheOrderOfWork) {
  // The index is the entry just done, the value the one offered next. The location leads to the
  // date, the date to the display and the display back to the location. The name search and the
  // printer lead to the display, the special selection to the location, and the information stays
  // where it is. Quit, entry 7, is left out because the loop ends there.
  const int expected[] = {1, 2, 0, 2, 0, 2, 6};
  for (int prev = 0; prev < 7; ++prev)
    EXPECT_EQ(shell::main_menu_start_entry(prev), expected[prev]) << prev;
}

class MainMenu : public ShellTest {
 protected:
  // The base class is set up first here and torn down last below, so the menu opens and closes
  // while the fixture's surroundings are in place.
  void SetUp() override {
    ShellTest::SetUp();
    shell::main_menu_open();
  }
  void TearDown() override {
    shell::main_menu_close();
    ShellTest::TearDown();
  }
};

// The window, its title in the frame attribute, its items in the menu's
// colours (the first as the unhighlighted entries show).
TEST_F(MainMenu, WindowItemsAndTitle) {
  // Opening draws the window without a highlight, which comes with the loop, so the eight items
  // are in the plain menu colour. The whole screen is compared, so the background around the
  // window counts too.
  const e2e::ExpectedScreen menu = e2e::with_rows(e2e::FRESH_SCREEN, {
      {7, "                  ╔════════╣ Quillfin Predictions ╠════════╗                    ",
       "ssssssssssssssssssffffffffffffffffffffffffffffffffffffffffffssssssssssssssssssss"},
      {8, "                  ║ A. Pick a location for predictions     ║                    ",
       "ssssssssssssssssssfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssss"},
      {9, "                  ║ B. Set the date for the predictions    ║                    ",
       "ssssssssssssssssssfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssss"},
      {10, "                  ║ C. Graphically display the predictions ║                    ",
       "ssssssssssssssssssfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssss"},
      {11, "                  ║ D. Search DataBase for a Specific name ║                    ",
       "ssssssssssssssssssfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssss"},
      {12, "                  ║ E. Add or Remove a Special selection   ║                    ",
       "ssssssssssssssssssfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssss"},
      {13, "                  ║ F. Assign a printer and output port    ║                    ",
       "ssssssssssssssssssfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssss"},
      {14, "                  ║ G. Read information about this program ║                    ",
       "ssssssssssssssssssfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssss"},
      {15, "                  ║ H. ♦ Quit/Exit/End/Abort/Stop/Escape ♦ ║                    ",
       "ssssssssssssssssssfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssss"},
      {16, "                  ╚════════════════════════════════════════╝                    ",
       "ssssssssssssssssssffffffffffffffffffffffffffffffffffffffffffssssssssssssssssssss"},
  });
  EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), menu));
}

TEST_F(MainMenu, EveryWayOfQuittingEndsTheLoop) {
  struct Case {
    const char* what;
    void (*input)();
  };
  // A letter is enough by itself, in lower case too, while the arrows just move the highlight and
  // need Enter after them.
  const Case cases[] = {
      {"Esc", [] { hl::key(27); }},
      {"right button", [] { hl::mouse_release(1, 12, 30); }},
      {"letter H", [] { hl::type("h"); }},
      {"arrows to the quit entry", [] {
         // The highlight starts on entry 2, so Down five times reaches 7, the quit entry.
         for (int i = 0; i < 5; ++i) hl::ext(80);
         hl::key(13);
       }},
  };
  // The loop is run again for each case over the same open window, and it has to start on the
  // display entry each time, whatever ended the run before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    then([&c] {
      EXPECT_TRUE(menu_lit_at(2));
      c.input();
    });
    shell::main_menu_loop(choices_);
    EXPECT_TRUE(script_done());
  }
  // Neither -1, which is no entry, nor 7, the quit entry, lets the menu go on. The location and
  // date entries return true when other tests dispatch them.
  EXPECT_FALSE(shell::main_menu_dispatch(-1, choices_));
  EXPECT_FALSE(shell::main_menu_dispatch(7, choices_));
}

TEST_F(MainMenu, InformationWindowAndTheNextHighlight) {
  then([] { hl::type("G"); });
  then([] {
    // The information window over the whole screen inside its edge, its
    // text in white on blue, its prompt in the bottom frame.
    const e2e::ExpectedScreen information = e2e::with_rows(e2e::FRESH_SCREEN, {
        {1, " ┌────────────────────────────────────────────────────────────────────────────┐ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {2, " │                   Welcome to Quillfin Prediction                           │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {3, " │ program finds and graphically displays astronomic data needed to predict   │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {4, " │ optimum wildlife activity times. Location, month and day can be changed.   │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {5, " │       See the accompanying READ.ME file for more operating details.        │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {6, " │ Areas under the lower curve indicate predicted game activity. Higher is    │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {7, " │ better. The predictions account for MOONRISE, SUNRISE, MOONSET,            │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {8, " │ MOONPHASE, MOON_TRANSIT, EARTH-MOON_DISTANCE, SEASON, and SUNSET.          │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {9, " │ The prediction curve is then mathematically smoothed. ESC, Enter, Arrows,  │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {10, " │ Keys, and SpaceBar perform as expected. Typing a 'P', while viewing the    │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {11, " │ graphics display, will format the display for the printer and send it to   │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {12, " │ the selected output. A 'T' toggles the display. Each state has a version.  │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {13, " │                           Good Luck Fishin' !                              │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {14, " │                                                                            │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {15, " │                                                                            │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {16, " │                                                                            │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {17, " │                                                                            │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {18, " │                                                                            │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {19, " │                                                                            │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {20, " │                                                                            │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {21, " │                                                                            │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {22, " │                                                                            │ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
        {23, " └─────────────────<<< Strike a key when ready to proceed >>>─────────────────┘ ",
         "swwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwws"},
    });
    EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), information));
    // Mouse movement does not leave it; a button does.
    hl::mouse_move_to(3, 3);
    // If moving the pointer closed the window, the button release in the next step would go to the
    // menu instead.
    hl::mouse_move_to(20, 60);
  });
  then([] { hl::mouse_release(0, 20, 60); });
  then([] {
    EXPECT_TRUE(menu_lit_at(6));  // the same entry again
    hl::type("d");
  });
  then([] { hl::key(27); });  // Esc in the name field ends the search
  then([] {
    EXPECT_TRUE(menu_lit_at(2));  // after the search: the display
    // Esc in the menu itself ends the loop, so main_menu_loop can return to the test.
    hl::key(27);
  });
  shell::main_menu_loop(choices_);
  EXPECT_TRUE(script_done());
}

TEST_F(MainMenu, ThePlaceChosenInTheLocationMenusShowsInTheStatusLines) {
  // The status lines are drawn first, so the copy of the screen holds them as they were before the
  // location menus opened.
  shell::status_lines_draw(choices_.selection);
  const std::string before = hl::screen_text();
  // Leaving the location menus with Esc is not leaving the program, so the dispatcher still has to
  // return true.
  then([] { hl::key(27); });
  EXPECT_TRUE(shell::main_menu_dispatch(0, choices_));
  EXPECT_EQ(hl::screen_text(), before);  // Esc: nothing changed, nothing redrawn wrongly

  then([] {
    hl::ext(80);  // Down to the area's second place
    hl::key(13);
  });
  EXPECT_TRUE(shell::main_menu_dispatch(0, choices_));
  EXPECT_TRUE(script_done());
  EXPECT_EQ(choices_.selection.place, 1);
  // Rules out the starting place, whose name is in the status line already and would let the
  // search below succeed without a redraw.
  EXPECT_NE(choices_.selection.place_name, "Pierre");
  // The blank before the name and the word after it hold it to its slot in the sentence, so a
  // longer name that merely begins with the same letters would not match.
  EXPECT_NE(hl::row_text(2).find(" " + choices_.selection.place_name + " on "), std::string::npos)
      << hl::row_text(2);
  // The area is looked up in a row of its own, so a redraw of the place's line alone would not be
  // enough.
  EXPECT_NE(hl::row_text(5).find(choices_.selection.area_name), std::string::npos);
}

// A break has to end the chart and nothing more. The third step shows this by running with the
// menu waiting again: text mode is back, the window is restored and the highlight has moved on.
TEST_F(MainMenu, ChartReturnsThroughThePauseAlsoWhenBroken) {
  // Filled in the first step and read in the third, so it lives outside both and they capture it
  // by reference. That works because the steps run during main_menu_loop, before the test returns.
  std::string menu_screen;
  then([&] {
    menu_screen = hl::screen_text();
    hl::type("c");
  });
  then([] { platform::push_break(); });  // Ctrl-Break while the chart waits
  then([&] {
    EXPECT_FALSE(platform::graphics().active);
    // A break must not cut either pause short; one left out would give 500 instead of 1000.
    EXPECT_EQ(hl::machine().slept_ms, 500 + 500);  // the chart's own pause, then the menu's
    // This compares the characters. The highlight has moved from entry 2 to entry 0 since the copy
    // was taken, and the next check covers that.
    EXPECT_EQ(hl::screen_text(), menu_screen);
    EXPECT_TRUE(menu_lit_at(0));  // after the display: the location
    hl::key(27);
  });
  shell::main_menu_loop(choices_);
  EXPECT_TRUE(script_done());
}

}  // namespace
}  // namespace shell_test

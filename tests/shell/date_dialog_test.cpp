/*
 * Drives the date dialog with scripted input and checks the date, the screen and the result it
 * leaves. The dialog opens in a day field with a calendar beside it; Esc there leads back to a
 * month menu, and Esc in that menu gives up. Steps are queued before the dialog is called and run
 * in order while it waits for input, so a step sees the screen that the input before it produced.
 * Asking afterwards whether the script is done catches a dialog that returned too early. Months
 * count from 0.
 */
#include "shell/date_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/calendar_window.h"
#include "shell/main_menu.h"
#include "shell/user_choices.h"
#include "screen_compare.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// Scripted input: a plain key code, an extended key as its negated scan code,
// or a mouse button release.
constexpr int UP = -72, DOWN = -80, LEFT = -75, RIGHT = -77;
constexpr int ENTER = 13, ESC = 27, BACKSPACE = 8;
// Far above the key codes used here, so one list of numbers can mix keys, extended keys and mouse
// events.
constexpr int LEFT_BUTTON = 1000, RIGHT_BUTTON = 1001;
constexpr int POINTER_RIGHT = 1002, POINTER_UP = 1003;  // the mouse moved by one cell

// Turns the numbers into events in the order given. The mouse codes are tested before the plain
// keys, because they are positive too and would otherwise go in as key codes.
void send(const std::vector<int>& keys) {
  for (int k : keys) {
    // Static, so the pointer carries on from where an earlier event, or an earlier call, left it.
    static int row = 10, col = 10;
    if (k == POINTER_RIGHT || k == POINTER_UP) {
      // The first move puts the pointer where the step starts, so that the second is a move of one
      // cell.
      hl::mouse_move_to(row, col);
      if (k == POINTER_RIGHT) ++col; else --row;
      hl::mouse_move_to(row, col);
    } else if (k == LEFT_BUTTON) {
      hl::mouse_release(0, 10, 10);
    } else if (k == RIGHT_BUTTON) {
      hl::mouse_release(1, 10, 10);
    } else if (k < 0) {
      hl::ext(-k);
    } else {
      hl::key(k);
    }
  }
}

// The month menu waiting on June, over the fresh screen.
const e2e::ExpectedScreen MONTH_MENU_ON_JUNE = e2e::with_rows(e2e::FRESH_SCREEN, {
    {5, "        ╓────╢ Month ? ╟─────╖                                                  ",
     "ssssssssffffffffffffffffffffffssssssssssssssssssssssssssssssssssssssssssssssssss"},
    {6, "        ║ A. January         ║                                                  ",
     "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssssssssss"},
    {7, "        ║ B. February        ║                                                  ",
     "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssssssssss"},
    {8, "        ║ C. March           ║                                                  ",
     "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssssssssss"},
    {9, "        ║ D. April           ║                                                  ",
     "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssssssssss"},
    {10, "        ║ E. May             ║                                                  ",
     "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssssssssss"},
    {11, "        ║ F. June            ║                                                  ",
     "ssssssssfhhhhhhhhhhhhhhhhhhhhfssssssssssssssssssssssssssssssssssssssssssssssssss"},
    {12, "        ║ G. July            ║                                                  ",
     "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssssssssss"},
    {13, "        ║ H. August          ║                                                  ",
     "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssssssssss"},
    {14, "        ║ I. September       ║                                                  ",
     "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssssssssss"},
    {15, "        ║ J. October         ║                                                  ",
     "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssssssssss"},
    {16, "        ║ K. November        ║                                                  ",
     "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssssssssss"},
    {17, "        ║ L. December        ║                                                  ",
     "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssssssssss"},
    {18, "        ╙────────────────────╜                                                  ",
     "ssssssssffffffffffffffffffffffssssssssssssssssssssssssssssssssssssssssssssssssss"},
});

class DateDialog : public ShellTest {
 protected:
  // Month from 0, day from 1. The first weekday is left as it was, so the dialog has to work it
  // out before it can draw the calendar.
  void start_on(int month, int day) {
    choices_.selection.month = month;
    choices_.selection.day = day;
  }
};

// Arrows move the date at once, into another month if need be, while digits build up an entry that
// counts on Enter. An arrow drops the digits typed so far: 2 and then Right on 15 June gives the
// 16th. Enter on an empty entry takes the day shown.
TEST_F(DateDialog, KeysInTheDayFieldAndTheMonthMenu) {
  struct Case {
    const char* what;
    int month, day;
    std::vector<int> keys;
    // In this table a refused third digit is the one input that beeps: 456 beeps at the 6 and
    // leaves 45, which Enter then rejects for April without a beep.
    int end_month, end_day, beeps;
  };
  // The capitals H, K, M and P have the codes 72, 75, 77 and 80, the scan codes of Up, Left, Right
  // and Down, so MMPKHH walks from 15 over 16, 17, 24, 23 and 16 to 9. Extended key 48 shares its
  // number with the digit 0 and must not be taken for it. The pointer's two steps right and one up
  // give 15 + 2 - 7 = 10. A shorter month chosen in the menu cuts the day to its length, 31
  // January to 28 February.
  const Case cases[] = {
      {"Right on 31 January", 0, 31, {RIGHT, ENTER}, 1, 1, 0},
      {"Down on 28 December", 11, 28, {DOWN, ENTER}, 11, 31, 0},
      {"Up on 3 January", 0, 3, {UP, ENTER}, 0, 1, 0},
      {"Left on 1 March", 2, 1, {LEFT, ENTER}, 1, 28, 0},
      {"32 in April, then 30", 3, 10, {'3', '2', ENTER, '3', '0', ENTER}, 3, 30, 0},
      {"a third digit", 3, 10, {'4', '5', '6', ENTER, '1', '2', ENTER}, 3, 12, 1},
      {"Enter after arrows", 5, 15, {RIGHT, RIGHT, DOWN, ENTER}, 5, 24, 0},
      {"Enter alone keeps the day", 5, 15, {ENTER}, 5, 15, 0},
      {"letters act as arrows", 5, 15, {'M', 'M', 'P', 'K', 'H', 'H', ENTER}, 5, 9, 0},
      {"lower-case letters do not", 5, 15, {'m', 'p', ENTER}, 5, 15, 0},
      {"Esc, then Esc", 5, 15, {RIGHT, DOWN, ESC, ESC}, 5, 15, 0},
      {"Esc, then another month", 5, 15, {ESC, 'C', ENTER}, 2, 15, 0},
      {"Esc keeps the month moved to", 0, 31, {RIGHT, ESC, ENTER, ENTER}, 1, 1, 0},
      {"a day beyond the month's end", 0, 31, {ESC, 'B', ENTER}, 1, 28, 0},
      {"Backspace", 5, 15, {'2', '5', BACKSPACE, '7', ENTER}, 5, 27, 0},
      {"Backspace on an empty field", 5, 15, {BACKSPACE, BACKSPACE, ENTER}, 5, 15, 0},
      {"typed, then moved", 5, 15, {'2', RIGHT, ENTER}, 5, 16, 0},
      {"a key without meaning after a move", 5, 15, {RIGHT, 'x', ENTER}, 5, 16, 0},
      {"an extended key is no digit", 5, 15, {-48, ENTER}, 5, 15, 0},
      {"Enter after a rejected entry takes the day shown", 11, 22, {RIGHT, '3', '5', ENTER, ENTER},
       11, 23, 0},
      {"0 is out of range", 5, 15, {'0', ENTER, ESC, ESC}, 5, 15, 0},
      {"mouse buttons", 5, 15, {RIGHT, LEFT_BUTTON}, 5, 16, 0},
      {"the mouse moved", 5, 15, {POINTER_RIGHT, POINTER_RIGHT, POINTER_UP, LEFT_BUTTON}, 5, 10, 0},
      {"right button twice", 5, 15, {RIGHT, RIGHT_BUTTON, RIGHT_BUTTON}, 5, 15, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_machine();
    start_on(c.month, c.day);
    std::vector<int> keys = c.keys;
    // The whole sequence goes in as one step, and the day field and the month menu take their
    // input from it in turn.
    then([keys] { send(keys); });
    const bool changed = shell::date_dialog(choices_.selection);
    EXPECT_TRUE(script_done());
    // The result says whether the date differs from the start. Enter alone, and moves given up
    // with Esc twice, both end on the starting 15 June and have to return false.
    EXPECT_EQ(changed, c.end_month != c.month || c.end_day != c.day);
    EXPECT_EQ(choices_.selection.month, c.end_month);
    EXPECT_EQ(choices_.selection.day, c.end_day);
    EXPECT_EQ(static_cast<int>(hl::machine().beeps.size()), c.beeps);
    // Kept before the recomputation overwrites it. The dialog has to leave the weekday of the
    // month it ended in, for example 2 for February 1994, or the next calendar drawn from the
    // selection could be shifted.
    const int weekday = choices_.selection.first_weekday;
    shell::first_weekday_compute(choices_.selection);
    EXPECT_EQ(weekday, choices_.selection.first_weekday);
  }
}

// The year of the predictions: 29 February is a day of 2024 and not of 2026,
// and the calendar shows that year's weekdays.
TEST_F(DateDialog, TwentyNinthOfFebruaryOnlyInALeapYear) {
  struct Case {
    int year;
    std::vector<int> keys;
    int end_day;
    const char* first_week;  // the calendar's first row of days
  };
  // February 2024 starts on Thursday, so the 1st stands in the fifth of the three-cell columns;
  // February 2026 starts on Sunday. In 2026 the 29 is rejected and the 28 typed after it is taken.
  const Case cases[] = {
      {2024, {'2', '9', ENTER}, 29, "              1  2  3 "},
      {2026, {'2', '9', ENTER, '2', '8', ENTER}, 28, "  1  2  3  4  5  6  7 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    fresh_machine();
    choices_.selection.year = c.year;
    start_on(1, 10);
    const std::vector<int> keys = c.keys;
    then([keys, &c] {
      // Read before the keys go in, while the calendar shows the opening month. The 22 cells are
      // the inside of its frame, whose left edge is column 48.
      EXPECT_EQ(hl::row_text(14, 49, 22), c.first_week);
      send(keys);
    });
    shell::date_dialog(choices_.selection);
    EXPECT_TRUE(script_done());
    EXPECT_EQ(choices_.selection.day, c.end_day);
  }
}

TEST_F(DateDialog, OpensInTheDayFieldWithTheDayMarked) {
  // The day field and the calendar over the month menu, and the day marked
  // on Wednesday of the third week.
  const e2e::ExpectedScreen day_field = e2e::with_rows(MONTH_MENU_ON_JUNE, {
      {11, "        ║ F.╒═══════════════════════════════╕   ┌──────────────────────┐        ",
       "ssssssssfhhhfffffffffffffffffffffffffffffffffsssffffffffffffffffffffffffssssssss"},
      {12, "        ║ G.│  Enter the beginning day:  15 │   │         June         │        ",
       "ssssssssfmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmeemfsssfmmmmmmmmmmmmmmmmmmmmmmfssssssss"},
      {13, "        ║ H.╘═══════════════════════════════╛   │ Su Mo Tu We Th Fr Sa │        ",
       "ssssssssfmmmfffffffffffffffffffffffffffffffffsssfmmmmmmmmmmmmmmmmmmmmmmfssssssss"},
      {14, "        ║ I. September       ║                  │           1  2  3  4 │        ",
       "ssssssssfmmmmmssssssssssssssssssssssssssssssssssfmmmmmmmmmmmmmmmmmmmmmmfssssssss"},
      {15, "        ║ J. October         ║                  │  5  6  7  8  9 10 11 │        ",
       "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssfmmmmmmmmmmmmmmmmmmmmmmfssssssss"},
      {16, "        ║ K. November        ║                  │ 12 13 14 15 16 17 18 │        ",
       "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssfmmmmmmmmmmhhmmmmmmmmmmfssssssss"},
      {17, "        ║ L. December        ║                  │ 19 20 21 22 23 24 25 │        ",
       "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssfmmmmmmmmmmmmmmmmmmmmmmfssssssss"},
      {18, "        ╙────────────────────╜                  │ 26 27 28 29 30       │        ",
       "ssssssssffffffffffffffffffffffssssssssssssssssssfmmmmmmmmmmmmmmmmmmmmmmfssssssss"},
      {19, "                                                │                      │        ",
       "ssssssssssssssssssssssssssssssssssssssssssssssssfmmmmmmmmmmmmmmmmmmmmmmfssssssss"},
      {20, "                                                └──────────────────────┘        ",
       "ssssssssssssssssssssssssssssssssssssssssssssssssffffffffffffffffffffffffssssssss"},
  });
  // The 15th is cell 3 + 15 - 1 = 17, which is 17 / 7 = 2 rows below row 14 and 17 % 7 = 3
  // three-cell columns right of column 50. The mark therefore covers row 16, columns 59 and 60,
  // and Right moves it to column 62.
  start_on(5, 15);  // June 1994 starts on a Wednesday
  then([&] {
    int row = 0, col = 0;
    // The cursor has to stand on the first of the field's two cells, columns 41 and 42.
    platform::bios_get_cursor(row, col);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 41);
    EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), day_field));
    hl::ext(77);
  });
  then([&] {
    // The mark and the field follow the arrow.
    const e2e::ExpectedScreen moved = e2e::with_rows(day_field, {
        {12, "        ║ G.│  Enter the beginning day:  16 │   │         June         │        ",
         "ssssssssfmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmmeemfsssfmmmmmmmmmmmmmmmmmmmmmmfssssssss"},
        {16, "        ║ K. November        ║                  │ 12 13 14 15 16 17 18 │        ",
         "ssssssssfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssfmmmmmmmmmmmmmhhmmmmmmmfssssssss"},
    });
    // Row 16 is given whole, so a mark left behind on the 15th would fail here as well.
    EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), moved));
    hl::key(13);
  });
  // The main menu's date entry: the status line shows the new date, and
  // the dialog's windows are gone.
  EXPECT_TRUE(shell::main_menu_dispatch(1, choices_));
  EXPECT_TRUE(script_done());
  // The whole screen is compared, so a cell left over from the month menu, the day field or the
  // calendar would fail the test.
  const e2e::ExpectedScreen closed = e2e::with_rows(e2e::STATUS_LINES_SCREEN, {
      {1, "                ╒═════════════════════════════════════════════╕                 ",
       "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs"},
      {2, "                │ ► Predictions for Pierre on June 16, 1994 ◄ │                 ",
       "sbbbbbbbbbbbbbbbbeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeebbbbbbbbbbbbbbbbbs"},
      {3, "                ╘═════════════════════════════════════════════╛                 ",
       "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs"},
      {18, "              ╒══════════════════════════════════════════════════╕              ",
       "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs"},
      {19, "              │ ► Printer output styled for Epson MX-80 » LPT1 ◄ │              ",
       "sbbbbbbbbbbbbbbeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeebbbbbbbbbbbbbbs"},
      {20, "              ╘══════════════════════════════════════════════════╛              ",
       "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs"},
  });
  EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), closed));
}

TEST_F(DateDialog, RejectedEntryCaptionThenSingleLineFrame) {
  // The day's window, rows 11 to 13 from column 12: asked from the start
  // value each time, the caption under a rejected entry, and the frame
  // redrawn single-line when the second entry ended.
  const e2e::ExpectedScreen first{
      {
          "╒═══════════════════════════════╕",
          "│  Enter the beginning day:  10 │",
          "╘═══════════════════════════════╛",
      },
      {
          "fffffffffffffffffffffffffffffffff",
          "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmeemf",
          "fffffffffffffffffffffffffffffffff",
      },
      e2e::QUILLFIN_COLOURS};
  // The typed 32 is gone and the starting 10 is back in the field. The frame is still double, with
  // the caption set into its bottom edge.
  const e2e::ExpectedScreen rejected{
      {
          "╒═══════════════════════════════╕",
          "│  Enter the beginning day:  10 │",
          "╘═════ Out of Range, Rekey ═════╛",
      },
      {
          "fffffffffffffffffffffffffffffffff",
          "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmeemf",
          "fffffffffffffffffffffffffffffffff",
      },
      e2e::QUILLFIN_COLOURS};
  const e2e::ExpectedScreen rejected_again{
      {
          "┌───────────────────────────────┐",
          "│  Enter the beginning day:  10 │",
          "└───── Out of Range, Rekey ─────┘",
      },
      {
          "fffffffffffffffffffffffffffffffff",
          "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmeemf",
          "fffffffffffffffffffffffffffffffff",
      },
      e2e::QUILLFIN_COLOURS};
  // April has 30 days, so 32 and 33 are both rejected and 30 is the highest entry it takes.
  start_on(3, 10);
  auto day_window_is = [](const e2e::ExpectedScreen& expected) {
    return e2e::region_is(e2e::headless_screen(), 11, 12, expected);
  };
  then([&] {
    EXPECT_TRUE(day_window_is(first));
    hl::type("32");
    hl::key(13);
  });
  // The picture is compared before the next entry goes in, because the field would show the typed
  // digits afterwards.
  then([&] {
    EXPECT_TRUE(day_window_is(rejected));
    hl::type("33");
    hl::key(13);
  });
  then([&] {
    EXPECT_TRUE(day_window_is(rejected_again));
    hl::type("30");
    hl::key(13);
  });
  shell::date_dialog(choices_.selection);
  EXPECT_TRUE(script_done());
  EXPECT_EQ(choices_.selection.day, 30);
}

// Esc in the day field goes back one level: the field and the calendar disappear, the month menu
// stays, and a month chosen there opens the day field again with the day kept.
TEST_F(DateDialog, MonthMenuAfterEscInTheDayField) {
  start_on(5, 15);
  then([] { hl::key(27); });
  then([] {
    // Back in the month menu, which now waits on June.
    EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), MONTH_MENU_ON_JUNE));
    // Down moves the menu from June to July, and Enter opens the day field for it.
    hl::ext(80);
    hl::key(13);
  });
  then([] {
    // The calendar has to show July before the day is accepted. The name is centred in the 22
    // cells inside the frame, with nine blanks on either side.
    EXPECT_EQ(hl::row_text(12, 49, 22), "         July         ");
    hl::key(13);
  });
  shell::date_dialog(choices_.selection);
  EXPECT_TRUE(script_done());
  // Month 6 is July, which has a 15th too, so the day comes through the change of month as it was.
  EXPECT_EQ(choices_.selection.month, 6);
  EXPECT_EQ(choices_.selection.day, 15);
}

}  // namespace
}  // namespace shell_test

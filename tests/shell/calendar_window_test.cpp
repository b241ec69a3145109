/*
 * Checks the calendar's arithmetic and drawing: where a month starts, how long it is, how an arrow
 * moves a date, where a day stands on the screen and what the clock's date becomes. The arithmetic
 * tests share one selection, so a test that changes its year puts the prediction year back. The
 * selection counts months from 0 while civil dates count them from 1, and weekdays run from 0 for
 * Sunday. The tests that draw use the shell fixture; the arithmetic runs without it.
 */
#include "shell/calendar_window.h"

#include <gtest/gtest.h>

#include <array>

#include "astro/calendar.h"
#include "shell/user_choices.h"
#include "screen_compare.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {


// The selection the calendar works on, as the program would hand it.
shell::UserChoices choices_;

TEST(FirstWeekday, EveryMonthOf1994) {
  // January 1994 starts on Saturday, 6. Its 31 days are four weeks and three days, so February
  // starts on (6 + 3) % 7 = 2, Tuesday.
  const std::array<int, 12> expected = {6, 2, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  for (int month = 0; month < 12; ++month) {
    choices_.selection.month = month;
    shell::first_weekday_compute(choices_.selection);
    EXPECT_EQ(choices_.selection.first_weekday, expected[static_cast<std::size_t>(month)])
        << selection::month_names[static_cast<std::size_t>(month)];
  }
}

TEST(FirstWeekday, EveryMonthOfAnotherYear) {
  const std::array<int, 12> expected_2026 = {4, 0, 0, 3, 5, 1, 3, 6, 2, 4, 0, 2};
  choices_.selection.year = 2026;
  for (int month = 0; month < 12; ++month) {
    choices_.selection.month = month;
    shell::first_weekday_compute(choices_.selection);
    EXPECT_EQ(choices_.selection.first_weekday, expected_2026[static_cast<std::size_t>(month)])
        << selection::month_names[static_cast<std::size_t>(month)];
  }
  // The selection outlives this test, so a year left at 2026 would shift the weekdays for the next
  // test that uses it.
  choices_.selection.year = selection::PREDICTION_YEAR;
}

TEST(LeapYear, GregorianRule) {
  struct Case {
    int year;
    bool leap;
  };
  // 1900 and 2100 divide by 100 but not by 400 and are common years; 2000 divides by 400 and is a
  // leap year.
  for (Case c : {Case{1994, false}, Case{1996, true}, Case{1900, false}, Case{2000, true},
                 Case{2100, false}})
    EXPECT_EQ(astro::is_leap_year(c.year), c.leap) << c.year;
  EXPECT_EQ(shell::month_length(choices_.selection.year, 1), 28);  // 1994 has no 29 February
  choices_.selection.year = 2024;
  EXPECT_EQ(shell::month_length(choices_.selection.year, 1), 29);
  choices_.selection.year = selection::PREDICTION_YEAR;
}

TEST(CalendarStep, ArrowsAcrossMonthEnds) {
  struct Case {
    date::CivilDate from;
    int direction;
    date::CivilDate to;
  };
  // Right and Left step a day, Down and Up a week. 5 March less 7 is day -2, which counted back
  // from February's 28 gives the 26th. 28 December plus 7 would leave the year, so the step stops
  // at the 31st.
  const Case cases[] = {
      {{1994, 1, 31}, shell::MOVE_RIGHT, {1994, 2, 1}},  // 31 January, Right: 1 February
      {{1994, 12, 28}, shell::MOVE_DOWN, {1994, 12, 31}},  // 28 December, Down: the year's last day
      {{1994, 1, 3}, shell::MOVE_UP, {1994, 1, 1}},  // 3 January, Up: the year's first day
      {{1994, 3, 1}, shell::MOVE_LEFT, {1994, 2, 28}},  // 1 March, Left: 28 February
      {{1994, 12, 31}, shell::MOVE_RIGHT, {1994, 12, 31}},
      {{1994, 1, 1}, shell::MOVE_LEFT, {1994, 1, 1}},
      {{1994, 3, 5}, shell::MOVE_UP, {1994, 2, 26}},
      {{1994, 1, 28}, shell::MOVE_DOWN, {1994, 2, 4}},
      {{1994, 4, 30}, shell::MOVE_DOWN, {1994, 5, 7}},
      {{1994, 7, 15}, shell::MOVE_UP, {1994, 7, 8}},
      {{1994, 7, 15}, shell::MOVE_DOWN, {1994, 7, 22}},
      {{1994, 7, 15}, shell::NO_MOVE, {1994, 7, 15}},
      // A week that ends on the month's first or last day stays in the month.
      {{1994, 1, 24}, shell::MOVE_DOWN, {1994, 1, 31}},  // 24 January, Down: 31 January
      {{1994, 2, 21}, shell::MOVE_DOWN, {1994, 2, 28}},
      {{1994, 1, 8}, shell::MOVE_UP, {1994, 1, 1}},
      {{1994, 3, 7}, shell::MOVE_UP, {1994, 2, 28}},  // 7 March, Up: 28 February
  };
  for (const Case& c : cases) {
    const date::CivilDate to = shell::calendar_step(c.from, c.direction);
    EXPECT_EQ(to.year, c.to.year);
    EXPECT_EQ(to.month, c.to.month) << c.from.month << "/" << c.from.day << " dir " << c.direction;
    EXPECT_EQ(to.day, c.to.day) << c.from.month << "/" << c.from.day << " dir " << c.direction;
  }
}

class CalendarScreen : public ShellTest {};

TEST_F(CalendarScreen, DrawsTheMonthInItsWindow) {
  screen::text_attr(0x70);
  // January 1994 takes 6 blank cells and 31 days, 37 in all, so it needs a sixth week and fills
  // the last row, 19.
  choices_.selection.month = 0;
  shell::calendar_draw(choices_.selection);
  // Rows 12 to 19 from column 48: the month in the inside, in the text
  // colour, and nothing in the column left of it.
  const e2e::ExpectedScreen month{
      {
          "        January        ",
          "  Su Mo Tu We Th Fr Sa ",
          "                     1 ",
          "   2  3  4  5  6  7  8 ",
          "   9 10 11 12 13 14 15 ",
          "  16 17 18 19 20 21 22 ",
          "  23 24 25 26 27 28 29 ",
          "  30 31                ",
      },
      {
          "smmmmmmmmmmmmmmmmmmmmmm",
          "smmmmmmmmmmmmmmmmmmmmmm",
          "smmmmmmmmmmmmmmmmmmmmmm",
          "smmmmmmmmmmmmmmmmmmmmmm",
          "smmmmmmmmmmmmmmmmmmmmmm",
          "smmmmmmmmmmmmmmmmmmmmmm",
          "smmmmmmmmmmmmmmmmmmmmmm",
          "smmmmmmmmmmmmmmmmmmmmmm",
      },
      e2e::QUILLFIN_COLOURS};
  EXPECT_TRUE(e2e::region_is(e2e::headless_screen(), 12, 48, month));
}

TEST_F(CalendarScreen, DayPositionsMatchTheDrawnCells) {
  screen::text_attr(0x70);
  for (int month : {0, 4, 6, 11}) {  // starting on Saturday, Sunday, Friday, Thursday
    choices_.selection.month = month;
    shell::calendar_draw(choices_.selection);
    for (int day = 1; day <= shell::month_length(choices_.selection.year, month); ++day) {
      // calendar_draw has to leave the month's first weekday in the selection, as the test does
      // not compute it. 31 January is cell 6 + 31 - 1 = 36, Monday of the sixth week: row 14 + 5 =
      // 19, column 50 + 3 = 53.
      shell::CalendarCell cell = shell::calendar_day_position(day, choices_.selection.first_weekday);
      char text[12];
      // Padded to two cells like the drawn days, so the 7th has to read as a blank and a 7.
      std::snprintf(text, sizeof text, "%2d", day);
      EXPECT_EQ(hl::row_text(cell.row, cell.col, 2), text) << month << "/" << day;
    }
  }
}

TEST_F(CalendarScreen, TodayFromTheClock) {
  struct Case {
    date::CivilDate today;
    int month, day, first_weekday;
  };
  // The clock gives the month and day, but the year stays the selection's: 22 December 2026 is
  // shown in December 1994, which starts on Thursday, 4, and not on 2026's Tuesday, 2.
  const Case cases[] = {
      {{2026, 12, 22}, 11, 22, 4},
      {{1994, 1, 1}, 0, 1, 6},
      {{2024, 2, 29}, 1, 28, 2},  // a leap day in another year: the month's last day
  };
  for (const Case& c : cases) {
    platform::set_today(c.today);
    shell::date_from_clock(choices_.selection);
    EXPECT_EQ(choices_.selection.month, c.month);
    EXPECT_EQ(choices_.selection.day, c.day);
    EXPECT_EQ(choices_.selection.first_weekday, c.first_weekday);
  }
}

}  // namespace
}  // namespace shell_test

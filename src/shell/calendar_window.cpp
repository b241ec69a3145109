/*
 * Keeps a selected date and the month grid that shows it in step on the text screen. The grid is
 * laid out from the weekday of the 1st, which is derived from the selection's year and month and
 * stored in the selection, so it must be current before a day is placed or marked. An arrow step
 * is worked out as a plain date first, then stored and drawn. The selection counts months from 0
 * while the civil dates count from 1, hence the 1 added or taken off at each crossing.
 */
#include "shell/calendar_window.h"

#include <array>
#include <cstdio>
#include <string>

#include "astro/calendar.h"
#include "platform/clock.h"
#include "screen/text.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "screen/screen_colours.h"

namespace shell {


namespace {

constexpr int CALENDAR_TOP = 12;            // the month name's row
constexpr int CALENDAR_LEFT = 49;
constexpr int CALENDAR_WIDTH = 22;

}  // namespace

std::string day_text(int day) {
  char text[8];
  std::snprintf(text, sizeof text, "%2d", day);
  return text;
}

int month_length(int year, int month) { return astro::days_in_month(year, month + 1); }

void first_weekday_compute(selection::Selection& selection) {
  selection.first_weekday =
      astro::weekday_of_days(astro::days_from_civil(selection.year, selection.month + 1, 1));
}

// The selection's year stays; the clock gives only month and day. The weekday comes last because
// it depends on the new month.
void date_from_clock(selection::Selection& selection) {
  date::CivilDate today = platform::today();
  selection.month = today.month - 1;
  selection.day = today.day;
  // Today is in another year than the predictions: 29 February of a leap
  // year has no place in a year without it.
  const int length = month_length(selection.year, selection.month);
  if (selection.day > length) selection.day = length;
  first_weekday_compute(selection);
}

// Up from 3 March, after a February of 28 days, gives 3 + 28 - 7 = 24 February; down from 28
// January gives 28 + 7 - 31 = 4 February. A step that would leave the year stops at 1 January or
// 31 December.
date::CivilDate calendar_step(date::CivilDate from, int direction) {
  const int y = from.year, m = from.month, d = from.day;
  const int length = astro::days_in_month(y, m);
  // Called only after January is ruled out, so month 0 is not looked up.
  auto before = [&] { return astro::days_in_month(y, m - 1); };
  switch (direction) {
    case MOVE_UP:
      if (d > 7) return {y, m, d - 7};
      if (m == 1) return {y, m, 1};
      return {y, m - 1, d + before() - 7};
    case MOVE_RIGHT:
      if (d < length) return {y, m, d + 1};
      if (m < 12) return {y, m + 1, 1};
      return {y, m, 31};
    case MOVE_DOWN:
      if (d + 7 <= length) return {y, m, d + 7};
      if (m == 12) return {y, m, 31};
      return {y, m + 1, d + 7 - length};
    case MOVE_LEFT:
      if (d > 1) return {y, m, d - 1};
      if (m == 1) return {y, m, 1};
      return {y, m - 1, before()};
    default:
      return from;
  }
}

// The sum s numbers the grid's cells from 1. With the 1st on a Wednesday (3), day 15 gives s = 18,
// q = 2, r = 4: row 16, column 59. Remainder 0 is a Saturday, which ends its week's row instead of
// starting the next.
CalendarCell calendar_day_position(int day, int first_weekday) {
  int s = first_weekday + day, q = s / 7, r = s % 7;
  if (r == 0) return {CALENDAR_TOP + 1 + q, 68};
  return {CALENDAR_TOP + 1 + q + 1, 50 + 3 * (r - 1)};
}

void calendar_draw(selection::Selection& selection) {
  first_weekday_compute(selection);
  const int first = selection.first_weekday;
  const int length = month_length(selection.year, selection.month);
  std::string line;
  screen::text_center(selection::month_names[static_cast<std::size_t>(selection.month)], line,
                      CALENDAR_WIDTH);
  screen::string_put_at(CALENDAR_TOP, CALENDAR_LEFT, line);
  screen::string_put_at(CALENDAR_TOP + 1, CALENDAR_LEFT, " Su Mo Tu We Th Fr Sa ");
  // All six rows are written, so blanks wipe what a longer month left. A month of 31 days starting
  // on Saturday needs 6 + 31 = 37 cells, more than five rows hold.
  for (int week = 0; week < 6; ++week) {
    line.clear();
    for (int k = 0; k < 7; ++k) {
      int i = 7 * week + k;
      if (i < first || i >= first + length) {
        line += "   ";
      } else {
        line += day_text(i - first + 1);
        line += ' ';
      }
    }
    line.pop_back();  // no blank after the Saturday cell
    const int row = CALENDAR_TOP + 2 + week;
    screen::string_put_at(row, CALENDAR_LEFT, " ");
    screen::string_put_at(row, CALENDAR_LEFT + 1, line);
    screen::string_put_at(row, CALENDAR_LEFT + 1 + 20, " ");
  }
}

void calendar_day_draw(const selection::Selection& selection, int attr) {
  CalendarCell cell = calendar_day_position(selection.day, selection.first_weekday);
  screen::screen_goto(cell.row, cell.col);
  screen::string_put(day_text(selection.day), attr);
}

void calendar_move(selection::Selection& selection, int date_window, int direction) {
  // This must run before the selection changes, since the old cell is found from the old day and
  // weekday.
  calendar_day_draw(selection, CALENDAR_NORMAL_ATTR);
  // The selection counts months from 0.
  const date::CivilDate to =
      calendar_step({selection.year, selection.month + 1, selection.day}, direction);
  selection.day = to.day;
  if (to.month - 1 != selection.month) {
    selection.month = to.month - 1;
    // Also renews first_weekday, which the marking below needs.
    calendar_draw(selection);
  }
  calendar_day_draw(selection, CALENDAR_MARK_ATTR);
  screen::window_goto(date_window, DAY_FIELD_ROW, DAY_FIELD_COL);
  screen::string_put(day_text(selection.day), screen::ENTRY_ATTR);
  screen::window_goto(date_window, DAY_FIELD_ROW, DAY_FIELD_COL);
}

}  // namespace shell

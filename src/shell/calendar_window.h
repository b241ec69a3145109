// The date of the selection and the month calendar of the date dialog: the
// weekday of the 1st, today's date from the clock, the calendar window's text
// and the moves of the selected day across month ends.
#pragma once

#include <string>

#include "screen/numeric_entry.h"

namespace shell {

// The length of a month (0 = January) of selection.year.
int month_length(int month);

// selection.first_weekday for selection.month of selection.year.
void first_weekday_compute();
// selection.month and .day become today's date, then the weekday of the 1st.
void date_from_clock();

// Moves of the selected day.
enum Direction {
  NO_MOVE = screen::NO_STEP,
  MOVE_UP = screen::STEP_UP,
  MOVE_RIGHT = screen::STEP_RIGHT,
  MOVE_DOWN = screen::STEP_DOWN,
  MOVE_LEFT = screen::STEP_LEFT,
};
struct MonthDay {
  int month;  // 0 = January
  int day;
};
// Where one step of the arrows takes (month, day) in selection.year; the
// year's first and last days are the ends of the road.
MonthDay calendar_step(MonthDay from, int direction);

// Screen cell of a day's number in the calendar window (its first column).
struct CalendarCell {
  int row, col;
};
CalendarCell calendar_day_position(int day, int first_weekday);

// Calendar colours: days, and the selected day (yellow on red).
constexpr int CALENDAR_NORMAL_ATTR = 0x70;
constexpr int CALENDAR_MARK_ATTR = 0x4E;

// A day number as the calendar and the day field show it: 2 columns.
std::string day_text(int day);

// The calendar window's inside (rows 12..19, columns 49..70) for
// selection.month, in the current text attribute; computes first_weekday.
void calendar_draw();
// The selected day's number in its calendar cell, in attr.
void calendar_day_draw(int attr);

// One step of the selected day in direction (NO_MOVE only redraws): the old
// day back to normal, the month redrawn when it changes, the new day marked,
// and its number shown in the day field of date_window.
void calendar_move(int direction);

// The date dialog's window of the day field while it runs, -1 otherwise.
extern int date_window;
constexpr int DAY_FIELD_ROW = 0;
constexpr int DAY_FIELD_COL = 28;

}  // namespace shell

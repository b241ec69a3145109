// The date of the selection and the month calendar of the date dialog: the
// weekday of the 1st, today's date from the clock, the calendar window's text
// and the moves of the selected day across month ends.
#pragma once

#include <string>

#include "date/civil_date.h"
#include "screen/numeric_entry.h"
#include "selection/selection.h"

namespace shell {

// The length of a month (0 = January) of a year.
int month_length(int year, int month);

// s.first_weekday for s.month of s.year.
void first_weekday_compute(selection::Selection& s);
// s.month and .day become today's date, then the weekday of the 1st.
void date_from_clock(selection::Selection& s);

// Moves of the selected day.
enum Direction {
  NO_MOVE = screen::NO_STEP,
  MOVE_UP = screen::STEP_UP,
  MOVE_RIGHT = screen::STEP_RIGHT,
  MOVE_DOWN = screen::STEP_DOWN,
  MOVE_LEFT = screen::STEP_LEFT,
};
// Where one step of the arrows takes a day; the first and last days of its
// year are the ends of the road.
date::CivilDate calendar_step(date::CivilDate from, int direction);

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
// s.month, in the current text attribute; computes first_weekday.
void calendar_draw(selection::Selection& s);
// The selected day's number in its calendar cell, in attr.
void calendar_day_draw(const selection::Selection& s, int attr);

// One step of the selected day in direction (NO_MOVE only redraws): the old
// day back to normal, the month redrawn when it changes, the new day marked,
// and its number shown in the day field of date_window.
void calendar_move(selection::Selection& s, int date_window, int direction);

// The date dialog's day field, in its window.
constexpr int DAY_FIELD_ROW = 0;
constexpr int DAY_FIELD_COL = 28;

}  // namespace shell

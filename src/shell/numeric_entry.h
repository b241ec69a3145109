// Number entry in a window: a field of a few digits in ENTRY_ATTR, with a
// range check that asks again until the value fits. The date dialog uses it
// for the day (calendar mode: the arrows move the day on the calendar); the
// special places editor for coordinates and time zones.
#pragma once

namespace shell {

// Reads one entry in the field at inside (row, col) of window w, width digits
// wide, showing initial. Returns 0 on Enter with value set (the typed number;
// without digits in calendar mode the selected day the field and calendar
// show, else initial), 27 on Esc.
int numeric_field(int w, int row, int col, int width, int& value, int initial, bool calendar_mode);

// numeric_field until the value is in range; a rejected entry shows
// " Out of Range, Rekey " on the window's bottom border, and the frame is
// redrawn single-line once the next entry ends. Returns 1 with value set, or 0
// on Esc (value unchanged). In calendar mode the range is the days of
// selection.month as it is at the end of the entry; min and max then only
// decide whether to ask at all. With min == max nothing is asked: value =
// initial.
int numeric_prompt(int w, int row, int col, int width, int& value, int min, int max, int initial,
                   bool calendar_mode);

}  // namespace shell

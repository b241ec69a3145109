// The chart's cursor and keys: a vertical cursor line that reads off the
// clock time of its column, printing, showing or hiding the species table,
// and leaving back to the main menu.
#pragma once

#include "chart/chart_request.h"

namespace chart {

enum class KeyLoopEnd { Leave, Redraw };

// Runs until the user leaves (Leave) or asks for the species table to be
// toggled (Redraw: the screen is cleared and chart.redraw_only set; the
// caller draws the chart again and runs the loop anew).
KeyLoopEnd chart_key_loop(Chart& chart);

// The cursor line at its start column, as the key loop draws it when it
// begins (and as 'P' then prints it).
void cursor_start(Chart& chart);

// Moves the cursor line by d columns and shows the new column's time.
void move_cursor(Chart& chart, int d);

}  // namespace chart

// The chart screen: title and frame, the astronomy run with its status
// messages, the time axis, the moon and sun bands with their rise and set
// times, the value scale, the species table and the prediction curve, all
// placed by the layout of the screen's height.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "chart/chart_layout.h"
#include "chart/chart_request.h"
#include "chart/prediction_model.h"

namespace chart {

// The layout chosen for the chart's screen height.
const ChartLayout& layout_of(const Chart& chart);

// The whole chart of chart.request and its key loop, 'T' redraws included;
// returns when the user leaves.
void run_prediction_chart(Chart& chart);
// Draws the whole chart into the graphics screen (computing it first unless
// chart.redraw_only is set, else drawing chart's stored results); the key
// loop is not run. Gives back what it computed and drew.
ChartResult draw_prediction_chart(Chart& chart);
// The chart of a request as the main menu's entry draws it and as 'P' first
// prints it: graphics entered, the chart drawn, the cursor line at its start
// column when with_cursor, graphics left again; no key loop. Throws
// GraphicsFatal when graphics cannot start.
ChartResult draw_chart_picture(const ChartRequest& request, bool with_cursor);
// The graphics screen as the chart has drawn it so far.
ChartPicture screen_picture();

// Polls for Ctrl-Break, erases the status band and writes text centred in it
// in light red.
void show_status(const Chart& chart, std::string_view text);
void clear_status_band(const Chart& chart);
// The blinking "Working" sign at the top right, after polling for
// Ctrl-Break; the smoothing calls it as it goes, and the astronomy run blinks
// the sign itself (toggle_working_sign) between its own polls.
void working_toggle(Chart& chart);
void toggle_working_sign(Chart& chart);
// Erases the box of the "Working" sign and of the cursor read-out.
void clear_readout_box(const Chart& chart);

// The small text style of the layout: the 8x8 font on EGA and VGA, the Small
// font at 1/1 x 3/4 on CGA.
void small_style(const Chart& chart);
bool cga_layout(const Chart& chart);

}  // namespace chart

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

// The layout chosen for the current screen height.
const ChartLayout& current_layout();

// The whole chart of chart.request and its key loop, 'T' redraws included;
// returns when the user leaves.
void run_prediction_chart(Chart& chart);
// Draws the whole chart into the graphics screen (computing it first unless
// redraw_only is set, else drawing chart's stored results); the key loop is
// not run.
void draw_prediction_chart(Chart& chart);

// Polls for Ctrl-Break, erases the status band and writes text centred in it
// in light red.
void show_status(std::string_view text);
void clear_status_band();
// The blinking "Working" sign at the top right, after polling for
// Ctrl-Break; the smoothing calls it as it goes, and the astronomy run blinks
// the sign itself (toggle_working_sign) between its own polls.
void working_toggle();
void toggle_working_sign();
// Erases the box of the "Working" sign and of the cursor read-out.
void clear_readout_box();

// The small text style of the layout: the 8x8 font on EGA and VGA, the Small
// font at 1/1 x 3/4 on CGA.
void small_style();
bool cga_layout();

}  // namespace chart

// The chart's graphics screen: entering graphics from the main menu, the
// chart-wide values read at entry (kept in the Chart), the text style guard,
// the Ctrl-Break escape back to the main menu and the way back to text mode.
#pragma once

#include <stdexcept>
#include <string>

#include "chart/chart_request.h"
#include "chart/chart_abort.h"

namespace chart {

// The one fatal failure of the program: graphics could not be started or a
// text style was refused. The program entry prints message (" Graphics
// System Error: ...\n", or nothing for a rejected driver or font image) once
// the terminal is the user's again, and ends with status 1.
struct GraphicsFatal : std::runtime_error {
  explicit GraphicsFatal(const std::string& text)
      : std::runtime_error(text.empty() ? "graphics driver or font rejected" : text),
        message(text) {}
  std::string message;
};

// The main menu's chart entry: graphics on, the chart of the request with
// its key loop, graphics off. A Ctrl-Break closes graphics and throws
// chart::ChartAbort.
void show_prediction_chart(const ChartRequest& request);

// Registers the linked drivers and fonts, starts graphics on the detected
// adapter, clears it and records the chart-wide values in chart; its flags
// start at 0. Throws GraphicsFatal on failure (graph_status says why).
void enter_graphics_mode(Chart& chart);
// Graphics for a chart: its request's adapter (when it names one), entered
// as above, the species table shown or hidden as the request asks.
void enter_chart_graphics(Chart& chart);
// Back to text mode.
void leave_graphics_mode();

// Every text style change of the chart goes through here; a refused style
// closes graphics and throws GraphicsFatal.
void set_text_style(int font, int direction, int size);

// The chart's polling point for Ctrl-Break: with one pending, breaks off.
void poll_break();
// Ctrl-Break while the chart is up: closes graphics and throws
// chart::ChartAbort. Nothing of the chart survives: the next one starts
// afresh.
[[noreturn]] void break_off();

}  // namespace chart

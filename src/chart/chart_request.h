// What a chart is asked to show, what one chart keeps while it is up, and
// what drawing it gives back. The interactive program builds the request
// from its selection, the report commands from their options; neither hands
// the chart a global, and the chart keeps none.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "astro/day_events.h"
#include "chart/prediction_model.h"
#include "platform/pc.h"
#include "selection/printer_choice.h"
#include "selection/selection.h"

namespace chart {

struct ChartRequest {
  std::string place_name;  // as the title shows it
  int latitude = 0;        // degrees * 100 + minutes, north
  int longitude = 0;       // degrees * 100 + minutes, west positive
  int time_zone = 0;       // whole hours behind Greenwich
  // The clock the chart's times are told in (astro/calendar.h): none, the
  // program's own with time_zone; or a zone's own.
  astro::LocalClock clock;
  int year = selection::PREDICTION_YEAR;
  int month = 0;  // 0 = January
  int day = 1;    // the selected date
  // The adapter to draw for; none: the one the machine offers.
  std::optional<platform::Adapter> adapter;
  bool species_shown = true;  // the species table at the start
  selection::PrinterChoice printer;  // what 'P' prints with
};

// The engine's question for the request's place and date.
astro::EventRequest event_request_of(const ChartRequest& request);

// The column the cursor line starts at.
constexpr int CURSOR_START = 638;

// One chart: its request, the graphics screen as entry to graphics found it,
// the key loop's state, the instant of column 1, the engine's four days, the
// curve and the cursor read-outs. A 'T' redraw draws from it again.
struct Chart {
  ChartRequest request;
  int screen_max_x = 639;  // 639 on every adapter
  int screen_max_y = 479;  // 199, 349 or 479: chooses the layout
  int text_height = 8;     // of "H" in the library's initial text style
  int graph_status = 0;    // graphresult() after initgraph
  bool species_table_hidden = false;
  bool redraw_only = false;  // a 'T' redraw: draw from the stored results
  bool working_shown = false;
  int cursor_column = CURSOR_START;
  std::int64_t start = 0;
  ChartDays days{};
  Curve curve{};
  // Entry x - 1 holds column x's clock reading ("0:00" .. "23:54").
  std::array<std::string, CHART_COLUMNS> column_time_labels;
};

// The graphics screen's pixels as a chart left them: one colour index per
// pixel, row major, in the layout of a BIOS video mode (18 VGA, 16 EGA, 6
// CGA), as printing and the chart's image take them.
struct ChartPicture {
  int width = 0, height = 0;
  int bios_mode = 0;
  std::vector<std::uint8_t> pixels;
};

// What drawing a chart made: the engine's four days, the smoothed curve in
// pixels and the picture.
struct ChartResult {
  ChartDays days{};
  Curve curve{};
  ChartPicture picture;
};

}  // namespace chart

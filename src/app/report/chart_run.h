// The chart as the interactive program draws it, for the report commands:
// the same drawing on the machine's own in-memory screen, without the key
// loop, given back as values.
#pragma once

#include <string>

#include "chart/chart_request.h"
#include "command_line.h"
#include "place_date_options.h"

namespace report {

struct ChartOptions {
  PlaceDateOptions place_date;
  std::string adapter = "vga";
  bool no_species = false;
  bool no_cursor = false;  // leave out the cursor line the key loop starts with
};

// Adds --adapter and the place and date options.
void add_chart_options(CLI::App& command, ChartOptions& options, bool with_format = true);
// Adds --no-species and --no-cursor, for the commands that give the picture.
void add_picture_options(CLI::App& command, ChartOptions& options);

// The chart's request for the options. Returns false with a one-line message
// on bad input.
bool chart_request_of(const ChartOptions& options, chart::ChartRequest& request, std::string& error);

// Draws the chart for the options as 'P' prints it from the interactive
// chart: with the cursor line at its start column unless no_cursor. made
// gets what it computed and its picture. Returns false with a one-line
// message on bad input.
bool draw_chart(const ChartOptions& options, chart::ChartResult& made, std::string& error);

}  // namespace report

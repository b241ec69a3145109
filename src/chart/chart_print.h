// Printing from the chart: whether the printer may start, and the dump of
// the chart's picture with its request's printer choice.
#pragma once

#include <string>

#include "chart/chart_request.h"
#include "print/raster_dump.h"
#include "selection/printer_choice.h"

namespace chart {

// Empty when printing may start on the choice's port, else the message to show.
std::string printer_status_message(const selection::PrinterChoice& choice);
// Prints the chart as the screen shows it now, cursor line included, with
// its request's printer choice.
void print_chart_screen(const Chart& chart);
// A picture of the chart with a printer choice; the result says whether the
// job was written without error.
print::RasterResult print_picture(const ChartPicture& picture,
                                  const selection::PrinterChoice& choice);

}  // namespace chart

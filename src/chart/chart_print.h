// Printing from the chart: whether the printer may start, and the dump of
// the whole graphics screen to the chosen printer and port.
#pragma once

#include <string>

namespace chart {

// Empty when printing may start, else the message to show.
std::string printer_status_message();
void print_chart_screen();

}  // namespace chart

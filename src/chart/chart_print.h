// Printing from the chart: whether the printer may start, and the dump of
// the whole graphics screen with a printer choice.
#pragma once

#include <string>

#include "selection/printer_choice.h"

namespace chart {

// Empty when printing may start on the choice's port, else the message to show.
std::string printer_status_message(const selection::PrinterChoice& choice);
void print_chart_screen(const selection::PrinterChoice& choice);

}  // namespace chart

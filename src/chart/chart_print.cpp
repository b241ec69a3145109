#include "chart/chart_print.h"

namespace chart {

// The print engine is not part of the program yet: the chart says so through
// the same message path a printer that is not ready takes.
std::string printer_status_message() { return "Printing is not available yet"; }

void print_chart_screen() {}

}  // namespace chart

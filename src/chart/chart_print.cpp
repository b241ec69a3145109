#include "chart/chart_print.h"

#include "chart/chart_drawing.h"
#include "platform/pc.h"
#include "print/screen_print.h"
#include "print/output_port.h"

namespace chart {

std::string printer_status_message(const selection::PrinterChoice& choice) {
  const char* message = print::printer_status_message(choice.port);
  return message ? message : "";
}

// A job that fails says so in the status band, so that it is never taken
// for a printed chart; the chart stays.
void print_chart_screen(const selection::PrinterChoice& choice) {
  const print::RasterResult printed =
      print::print_chart_screen(choice, print::framebuffer_picture(), print::framebuffer_mode());
  if (printed.ok()) return;
  show_status(std::string("Printing failed: ") + print::raster_error_text(printed.error));
  platform::delay_ms(2000);
  clear_status_band();
}

}  // namespace chart

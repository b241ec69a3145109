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

print::RasterResult print_picture(const ChartPicture& picture,
                                  const selection::PrinterChoice& choice) {
  const print::PixelSource source{picture.width, picture.height, picture.pixels.data()};
  return print::print_chart_screen(choice, source, picture.bios_mode);
}

// A job that fails says so in the status band, so that it is never taken
// for a printed chart; the chart stays.
void print_chart_screen(const Chart& chart) {
  const print::RasterResult printed = print_picture(screen_picture(), chart.request.printer);
  if (printed.ok()) return;
  show_status(chart, std::string("Printing failed: ") + print::raster_error_text(printed.error));
  platform::delay_ms(2000);
  clear_status_band(chart);
}

}  // namespace chart

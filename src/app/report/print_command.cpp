// quillfin-report print: draws the chart of a place and date as the
// interactive program does and writes the printer job of one of the
// printer models to a file in the current directory or a printer device.
#include <cstdio>
#include <string>

#include "chart/chart_print.h"
#include "chart_run.h"
#include "command_line.h"
#include "place_date_options.h"
#include "platform/pc.h"
#include "platform/printer_port.h"
#include "print/screen_print.h"
#include "print/printer_description.h"
#include "print/raster_dump.h"

namespace report {
namespace {

struct PrintOptions {
  ChartOptions chart;
  std::string printer;
  std::string output;
};

Result run_print(const PrintOptions& o) {
  int printer = -1;
  if (!parse_number(o.printer, false, printer) || printer >= print::PRINTER_COUNT)
    return bad_input("--printer must be a list position from 0 to " +
                     std::to_string(print::PRINTER_COUNT - 1) + ", not \"" + o.printer + "\"");
  if (platform::port_kind(o.output) == platform::PortKind::Invalid)
    return bad_input("--output must be LPT1..LPT3, COM1..COM4 or a file name in the current "
                     "directory, not \"" + o.output + "\"");
  // A longer name would be cut short by the job and the file named otherwise.
  if (o.output.size() > print::RASTER_OUTPUT_NAME_MAX)
    return bad_input("--output may have at most " + std::to_string(print::RASTER_OUTPUT_NAME_MAX) +
                     " characters, \"" + o.output + "\" has " + std::to_string(o.output.size()));
  // The chart exactly as the main menu's entry draws it.
  std::string error;
  chart::ChartResult made;
  if (!draw_chart(o.chart, made, error)) return bad_input(error);

  const print::RasterResult printed =
      chart::print_picture(made.picture, selection::PrinterChoice{printer, o.output});
  const std::string model(print::printer_name_trimmed(printer));
  if (!printed.ok())
    return job_failed("the job for " + model + " failed with error " + std::to_string(printed.error) +
                      ": " + print::raster_error_text(printed.error));
  return {0, "printed the chart for " + model + " to " + o.output + "\n", {}};
}

}  // namespace

void register_print_command(CLI::App& app, Result& result) {
  CLI::App* command =
      app.add_subcommand("print", "the chart as a printer job for one of the " +
                                      std::to_string(print::PRINTER_COUNT) + " printer models");
  auto options = std::make_shared<PrintOptions>();
  add_chart_options(*command, options->chart, false);
  add_picture_options(*command, options->chart);
  command->add_option("--printer", options->printer, "the model's position in the printer list")
      ->required()
      ->type_name("POS");
  command->add_option("--output", options->output,
                      "LPT1..LPT3, COM1..COM4 or a file name in the current directory")
      ->required()
      ->check(app::takes_not_empty("a port or a FILE's name"))
      ->type_name("FILE");
  command->callback([options, &result] { result = run_print(*options); });
}

}  // namespace report

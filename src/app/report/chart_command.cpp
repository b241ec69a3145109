// quillfin-report chart: the chart screen the interactive program shows, as a
// PNG of its exact pixels.
#include <string>

#include "chart/chart_png.h"
#include "chart_run.h"
#include "command_line.h"

namespace report {
namespace {

// A failure in draw_chart counts as bad input and leaves the image file untouched; a failed write
// gives status 1. On success the output is empty, since the image is the whole product.
Result run_chart(const ChartOptions& options, const std::string& png) {
  std::string error;
  chart::ChartResult made;
  if (!draw_chart(options, made, error)) return bad_input(error);
  if (!chart::write_screen_png(png, made.picture, error))
    return job_failed("\"" + png + "\" " + error);
  return {0, {}, {}};
}

}  // namespace

void register_chart_command(CLI::App& app, Result& result) {
  CLI::App* command = app.add_subcommand("chart", "the chart screen as a PNG image");
  auto options = std::make_shared<ChartOptions>();
  auto png = std::make_shared<std::string>();
  // No --format here: the picture has just one form.
  add_chart_options(*command, *options, false);
  add_picture_options(*command, *options);
  command->add_option("--png", *png, "the image file to write")->required()->check(app::takes_not_empty("the image FILE's name"))->type_name("FILE");
  // Options and file name are shared with the callback because it runs after this function
  // returns.
  command->callback([options, png, &result] { result = run_chart(*options, *png); });
}

}  // namespace report

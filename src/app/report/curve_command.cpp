// quillfin-report curve: the 640 values of the prediction curve, smoothed and
// scaled to pixels above the curve's base line, as the chart draws them.
#include <nlohmann/json.hpp>

#include <string>

#include "chart/prediction_model.h"
#include "chart_run.h"
#include "command_line.h"
#include "report_texts.h"

namespace report {
namespace {

Result run_curve(const ChartOptions& options) {
  std::string error;
  chart::ChartResult made;
  if (!draw_chart(options, made, error)) return bad_input(error);
  const chart::Curve& curve = made.curve;
  const std::string& format = options.place_date.format;
  std::string out;
  if (format == "json") {
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    // The shortest text that reads back as the same float.
    for (float v : curve) values.push_back(std::stod(number_text(v)));
    out = nlohmann::ordered_json{{"adapter", options.adapter}, {"curve", values}}.dump() + "\n";
  } else {
    if (format == "csv") out = "column,value\n";
    const char* separator = format == "csv" ? "," : " ";
    for (int x = 0; x < chart::CHART_COLUMNS; ++x)
      out += std::to_string(x) + separator + number_text(curve[x]) + "\n";
  }
  return {0, out, {}};
}

}  // namespace

void register_curve_command(CLI::App& app, Result& result) {
  CLI::App* command = app.add_subcommand(
      "curve", "the prediction curve: 640 columns, smoothed and scaled to pixels");
  auto options = std::make_shared<ChartOptions>();
  add_chart_options(*command, *options);
  command->callback([options, &result] { result = run_curve(*options); });
}

}  // namespace report

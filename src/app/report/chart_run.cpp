#include "chart_run.h"

#include <cstdio>

#include "chart/chart_drawing.h"
#include "chart/graphics_mode.h"
#include "platform/pc.h"
#include "shell/selection.h"

namespace report {

void add_chart_options(CLI::App& command, ChartOptions& options, bool with_format) {
  add_place_date_options(command, options.place_date, with_format);
  command.add_option("--adapter", options.adapter, "the graphics adapter the chart is drawn for")
      ->check(CLI::IsMember({"vga", "ega", "cga"}))
      ->type_name("vga|ega|cga");
}

bool draw_chart(const ChartOptions& options, std::string& error) {
  PlaceDate pd;
  if (!resolve_place_date(options.place_date, pd, error)) return false;
  if (pd.request.year != shell::PREDICTION_YEAR) {
    error = "the chart is drawn for " + std::to_string(shell::PREDICTION_YEAR) +
            "; give a --date in that year";
    return false;
  }
  // The title names the place; one given by coordinates is named by them.
  static char name[96];
  if (pd.place.name.empty()) {
    std::snprintf(name, sizeof name, "%d N %d W", pd.place.latitude, pd.place.longitude);
  } else {
    std::snprintf(name, sizeof name, "%s", pd.place.name.c_str());
  }
  shell::Selection& s = shell::selection;
  s.place_name = name;
  s.latitude = pd.place.latitude;
  s.longitude = pd.place.longitude;
  s.time_zone = pd.place.time_zone;
  s.month = pd.request.month;
  s.day = pd.request.day;

  platform::set_adapter(options.adapter == "cga"   ? platform::Adapter::Cga
                        : options.adapter == "ega" ? platform::Adapter::Ega
                                                   : platform::Adapter::Vga);
  try {
    chart::enter_graphics_mode();
  } catch (const chart::GraphicsFatal& fatal) {
    error = fatal.what();
    return false;
  }
  chart::species_table_hidden = options.no_species;
  chart::draw_prediction_chart();
  return true;
}

}  // namespace report

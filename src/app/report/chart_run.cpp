#include "chart_run.h"

#include "chart/chart_drawing.h"
#include "chart/graphics_mode.h"
#include "platform/pc.h"
#include "report_texts.h"
#include "world_place.h"

namespace report {

void add_chart_options(CLI::App& command, ChartOptions& options, bool with_format) {
  add_place_date_options(command, options.place_date, with_format);
  command.add_option("--adapter", options.adapter, "the graphics adapter the chart is drawn for")
      ->check(app::takes_one_of({"vga", "ega", "cga"}))
      ->type_name("vga|ega|cga");
}

void add_picture_options(CLI::App& command, ChartOptions& options) {
  command.add_flag("--no-species", options.no_species, "draw the chart without the species table");
  command.add_flag("--no-cursor", options.no_cursor,
                   "leave out the cursor line the interactive chart starts with");
}

namespace {

// The longest name a special place can have.
constexpr std::size_t CITY_TITLE_CHARACTERS = 20;

}  // namespace

bool chart_request_of(const ChartOptions& options, chart::ChartRequest& r, std::string& error) {
  PlaceDate pd;
  if (!resolve_place_date(options.place_date, pd, error)) return false;
  // The title names the place; one given by coordinates is named by them,
  // written as the status line writes a place ("44°22' N, 100°21' W"). A
  // city's name is shown in the screen's code page, as long as a special
  // place's name may be.
  r.place_name = pd.place.name.empty()
                     ? coordinates_text(pd.place.latitude, pd.place.longitude, CoordinateMarks::CodePage)
                 : pd.place.city ? screen_name(pd.place.name, CITY_TITLE_CHARACTERS)
                                 : pd.place.name;
  r.clock = pd.place.clock;
  r.latitude = pd.place.latitude;
  r.longitude = pd.place.longitude;
  r.time_zone = pd.place.time_zone;
  r.year = pd.request.year;
  r.month = pd.request.month;
  r.day = pd.request.day;
  r.adapter = options.adapter == "cga"   ? platform::Adapter::Cga
              : options.adapter == "ega" ? platform::Adapter::Ega
                                         : platform::Adapter::Vga;
  r.species_shown = !options.no_species;
  return true;
}

bool draw_chart(const ChartOptions& options, chart::ChartResult& made, std::string& error) {
  chart::ChartRequest request;
  if (!chart_request_of(options, request, error)) return false;
  try {
    made = chart::draw_chart_picture(request, !options.no_cursor);
  } catch (const chart::GraphicsFatal& fatal) {
    error = fatal.what();
    return false;
  }
  return true;
}

}  // namespace report

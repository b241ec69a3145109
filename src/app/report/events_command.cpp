// quillfin-report events: sunrise, sunset, moonrise, moonset, the Moon's
// illumination and nearness for the four days of a chart.
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "astro/day_events.h"
#include "command_line.h"
#include "place_date_options.h"
#include "astro/calendar.h"

namespace report {
namespace {

struct DayRow {
  astro::CivilDate date;
  // Local clock hours; absent for an event the day does not have.
  std::optional<double> sunrise, sunset, moonrise, moonset;
  float illumination = 0, nearness = 0;
  bool dst = false;
};

std::string iso_date(const astro::CivilDate& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

// H:MM to the nearest minute.
std::string clock_text(const std::optional<double>& hours) {
  if (!hours) return "none";
  const long minutes = std::lround(*hours * 60);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", minutes / 60, minutes % 60);
  return buf;
}

// The shortest text that reads back as the same number.
template <typename T>
std::string number_text(T value) {
  char buf[32];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, ptr);
}

// A float of the engine as the double its shortest text reads back as, so
// JSON shows 74.51 and not the float's binary expansion.
double float_value(float f) { return std::stod(number_text(f)); }

std::string coordinate_text(int value, char positive, char negative) {
  const int v = value < 0 ? -value : value;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d deg %02d min %c", v / 100, v % 100, value < 0 ? negative : positive);
  return buf;
}

std::vector<DayRow> compute_rows(const astro::EventRequest& request) {
  const astro::EventDays days = astro::compute_day_events(request, astro::first_day_stamp_of(request));
  const std::int64_t first = astro::days_from_civil(request.year, request.month + 1, request.day) - 1;
  std::vector<DayRow> rows;
  for (int i = 0; i < astro::EVENT_DAYS; ++i) {
    const astro::DayEvents& e = days.events[i];
    const astro::DaySearchFlags& f = days.search_flags[i];
    DayRow row;
    row.date = astro::civil_from_days(first + i);
    if (astro::found_rise(f.sun)) row.sunrise = e.sunrise;
    if (astro::found_set(f.sun)) row.sunset = e.sunset;
    if (astro::found_rise(f.moon)) row.moonrise = e.moonrise;
    if (astro::found_set(f.moon)) row.moonset = e.moonset;
    row.illumination = days.illumination[i];
    row.nearness = days.nearness[i];
    row.dst = days.daylight_time[i];
    rows.push_back(row);
  }
  return rows;
}

std::string text_output(const PlaceDate& pd, const std::vector<DayRow>& rows) {
  const PlaceCoordinates& p = pd.place;
  std::string out;
  if (!p.name.empty()) out += p.name + ": ";
  out += coordinate_text(p.latitude, 'N', 'S') + ", " + coordinate_text(p.longitude, 'W', 'E') +
         (p.zone.empty() ? ", " + std::to_string(p.time_zone) + " hours behind Greenwich\n"
                         : ", the clock of " + p.zone + "\n");
  out += "Date        Sunrise  Sunset  Moonrise  Moonset  Illumination  Nearness  Daylight time\n";
  for (const DayRow& r : rows) {
    char line[160];
    std::snprintf(line, sizeof line, "%-10s  %7s  %6s  %8s  %7s  %11.1f%%  %8.2f  %s\n",
                  iso_date(r.date).c_str(), clock_text(r.sunrise).c_str(),
                  clock_text(r.sunset).c_str(), clock_text(r.moonrise).c_str(),
                  clock_text(r.moonset).c_str(), r.illumination, r.nearness, r.dst ? "yes" : "no");
    out += line;
  }
  return out;
}

std::string json_output(const PlaceDate& pd, const std::vector<DayRow>& rows) {
  using json = nlohmann::ordered_json;
  auto hours = [](const std::optional<double>& h) { return h ? json(*h) : json(nullptr); };
  json days = json::array();
  for (const DayRow& r : rows) {
    days.push_back({{"date", iso_date(r.date)},
                    {"sunrise", hours(r.sunrise)},
                    {"sunset", hours(r.sunset)},
                    {"moonrise", hours(r.moonrise)},
                    {"moonset", hours(r.moonset)},
                    {"illumination", float_value(r.illumination)},
                    {"nearness", float_value(r.nearness)},
                    {"dst", r.dst}});
  }
  json doc = {{"latitude", pd.place.latitude},
              {"longitude", pd.place.longitude},
              {"time_zone", pd.place.time_zone},
              {"days", days}};
  if (!pd.place.name.empty()) doc["place"] = pd.place.name;
  if (!pd.place.zone.empty()) doc["zone"] = pd.place.zone;
  return doc.dump(2) + "\n";
}

std::string csv_output(const std::vector<DayRow>& rows) {
  auto hours = [](const std::optional<double>& h) { return h ? number_text(*h) : std::string(); };
  std::string out = "date,sunrise,sunset,moonrise,moonset,illumination,nearness,dst\n";
  for (const DayRow& r : rows) {
    out += iso_date(r.date) + "," + hours(r.sunrise) + "," + hours(r.sunset) + "," +
           hours(r.moonrise) + "," + hours(r.moonset) + "," + number_text(r.illumination) + "," +
           number_text(r.nearness) + "," + (r.dst ? "1" : "0") + "\n";
  }
  return out;
}

Result run_events(const PlaceDateOptions& options) {
  PlaceDate pd;
  std::string error;
  if (!resolve_place_date(options, pd, error)) return bad_input(error);
  const std::vector<DayRow> rows = compute_rows(pd.request);
  if (options.format == "json") return {0, json_output(pd, rows), {}};
  if (options.format == "csv") return {0, csv_output(rows), {}};
  return {0, text_output(pd, rows), {}};
}

}  // namespace

void register_events_command(CLI::App& app, Result& result) {
  CLI::App* command = app.add_subcommand(
      "events", "sun and moon rise and set, illumination and nearness for the four chart days");
  auto options = std::make_shared<PlaceDateOptions>();
  add_place_date_options(*command, *options);
  command->callback([options, &result] { result = run_events(*options); });
}

}  // namespace report

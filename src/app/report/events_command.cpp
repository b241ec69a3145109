// quillfin-report events: sunrise, sunset, moonrise, moonset, the Moon's
// illumination and nearness for the four days of a chart.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "astro/day_events.h"
#include "command_line.h"
#include "place_date_options.h"
#include "report_texts.h"
#include "astro/calendar.h"

namespace report {
namespace {

// One day as the three output formats need it, so that they differ in writing and not in
// computing. A missing time with an empty all-day word means that this one event does not fall on
// the day; with a word, the body has neither event.
struct DayRow {
  date::CivilDate date;
  // Local clock hours; absent for an event the day does not have.
  std::optional<double> sunrise, sunset, moonrise, moonset;
  // "up" or "down" for a body that stays so all day (far north or south,
  // without a rise or a set); empty otherwise.
  std::string sun_all_day, moon_all_day;
  float illumination = 0, nearness = 0;
  bool dst = false;
};

std::string all_day(std::uint16_t flags) {
  // An empty result tells the writers to look at the times instead.
  if (flags & astro::NEVER_SETS) return "up";
  if (flags & astro::NEVER_RISES) return "down";
  return "";
}

// A rise and a set column, or over both of them "up all day" or "down all
// day", right-aligned.
std::string event_columns(const std::string& all_day, const std::optional<double>& rise,
                          const std::optional<double>& set, int rise_width, int set_width) {
  char text[64];
  if (all_day.empty()) {
    std::snprintf(text, sizeof text, "%*s  %*s", rise_width, clock_text(rise).c_str(), set_width,
                  clock_text(set).c_str());
  } else {
    // The phrase takes the width of both columns and the two spaces between them. For the Sun that
    // is 7 + 2 + 6 = 15, so "up all day" gets five blanks in front and the columns after it stay
    // in place.
    std::snprintf(text, sizeof text, "%*s", rise_width + 2 + set_width, (all_day + " all day").c_str());
  }
  return text;
}

std::vector<DayRow> compute_rows(const astro::EventRequest& request) {
  const astro::EventDays days = astro::compute_day_events(request, astro::first_day_stamp_of(request));
  // The rows begin on the day before the selected date, hence the - 1; the month goes from the
  // request's 0-based count to the calendar's 1-based one. A request for 4 July gives rows for 3,
  // 4, 5 and 6 July. Working in day numbers carries this over the ends of months and years.
  const std::int64_t first = astro::days_from_civil(request.year, request.month + 1, request.day) - 1;
  std::vector<DayRow> rows;
  for (int i = 0; i < astro::EVENT_DAYS; ++i) {
    // The arrays in days run in parallel: index i is the same day in each of them, and also the
    // offset from first.
    const astro::DayEvents& e = days.events[i];
    const astro::DaySearchFlags& f = days.search_flags[i];
    DayRow row;
    row.date = astro::civil_from_days(first + i);
    const SunMoonTimes t = sun_moon_times(e, f);
    row.sunrise = t.sunrise;
    row.sunset = t.sunset;
    row.moonrise = t.moonrise;
    row.moonset = t.moonset;
    row.sun_all_day = all_day(f.sun);
    row.moon_all_day = all_day(f.moon);
    row.illumination = days.illumination[i];
    row.nearness = days.nearness[i];
    row.dst = days.daylight_time[i];
    rows.push_back(row);
  }
  return rows;
}

std::string text_output(const PlaceDate& pd, const std::vector<DayRow>& rows) {
  std::string out = place_heading(pd.place) + "\n";
  out += "Date        Sunrise  Sunset  Moonrise  Moonset  Illumination  Nearness  Daylight time\n";
  for (const DayRow& r : rows) {
    char line[160];
    // The widths follow the title line. Illumination takes 11 characters plus the percent sign, 12
    // like its title, and the two widths given to event_columns are those of "Sunrise" and
    // "Sunset", then "Moonrise" and "Moonset". Change a title and its width together.
    std::snprintf(line, sizeof line, "%-10s  %s  %s  %11.1f%%  %8.2f  %s\n", iso_date(r.date).c_str(),
                  event_columns(r.sun_all_day, r.sunrise, r.sunset, 7, 6).c_str(),
                  event_columns(r.moon_all_day, r.moonrise, r.moonset, 8, 7).c_str(), r.illumination,
                  r.nearness, r.dst ? "yes" : "no");
    out += line;
  }
  return out;
}

std::string json_output(const PlaceDate& pd, const std::vector<DayRow>& rows) {
  using json = nlohmann::ordered_json;
  // Times go out as numbers of hours, not as clock text, and a missing one as null. The
  // sun_all_day and moon_all_day keys then tell a body that stays up or down from a day that just
  // lacks one event.
  auto hours = [](const std::optional<double>& h) { return h ? json(*h) : json(nullptr); };
  auto word = [](const std::string& w) { return w.empty() ? json(nullptr) : json(w); };
  json days = json::array();
  for (const DayRow& r : rows) {
    days.push_back({{"date", iso_date(r.date)},
                    {"sunrise", hours(r.sunrise)},
                    {"sunset", hours(r.sunset)},
                    {"moonrise", hours(r.moonrise)},
                    {"moonset", hours(r.moonset)},
                    {"sun_all_day", word(r.sun_all_day)},
                    {"moon_all_day", word(r.moon_all_day)},
                    {"illumination", float_value(r.illumination)},
                    {"nearness", float_value(r.nearness)},
                    {"dst", r.dst}});
  }
  json doc = {{"latitude", pd.place.latitude},
              {"longitude", pd.place.longitude},
              {"time_zone", pd.place.time_zone},
              {"days", days}};
  // Added after the fixed keys, and only when known. Unlike the best command's JSON, time_zone is
  // written even when the place has a named zone.
  if (!pd.place.name.empty()) doc["place"] = pd.place.name;
  if (!pd.place.zone.empty()) doc["zone"] = pd.place.zone;
  return doc.dump(2) + "\n";
}

std::string csv_output(const std::vector<DayRow>& rows) {
  auto hours = [](const std::optional<double>& h) { return h ? number_text(*h) : std::string(); };
  // A body up or down all day has the word in place of both its times.
  auto event = [&](const std::string& all_day, const std::optional<double>& h) {
    // A body that is up all day thus gives "up" in both its columns, while a day that only lacks a
    // moonrise leaves that one field empty. A reader must be ready for a number, a word or nothing
    // here.
    return all_day.empty() ? hours(h) : all_day;
  };
  std::string out = "date,sunrise,sunset,moonrise,moonset,illumination,nearness,dst\n";
  for (const DayRow& r : rows) {
    out += iso_date(r.date) + "," + event(r.sun_all_day, r.sunrise) + "," + event(r.sun_all_day, r.sunset) + "," +
           event(r.moon_all_day, r.moonrise) + "," + event(r.moon_all_day, r.moonset) + "," +
           number_text(r.illumination) + "," + number_text(r.nearness) + "," + (r.dst ? "1" : "0") + "\n";
  }
  return out;
}

Result run_events(const PlaceDateOptions& options) {
  PlaceDate pd;
  std::string error;
  if (!resolve_place_date(options, pd, error)) return bad_input(error);
  const std::vector<DayRow> rows = compute_rows(pd.request);
  // The option's check limits --format to text, json and csv, so what is left after these two
  // tests is text.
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
  // CLI11 calls this while parsing, when register_events_command has already returned; the
  // captured pointer keeps the bound options alive.
  command->callback([options, &result] { result = run_events(*options); });
}

}  // namespace report

// quillfin-report best: the best hours of each day, for one place or every
// place of the state, as a table, JSON, CSV, or an iCalendar file.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "best_calendar.h"
#include "chart/best_hours.h"
#include "command_line.h"
#include "place_date_options.h"
#include "places/places_db.h"
#include "platform/cp437.h"
#include "platform/file_replace.h"
#include "report_texts.h"
#include "selection/selection.h"

namespace report {
namespace {

// Counts the first day too, so a run can cover a whole leap year. The help of --days repeats the
// range 1 to 366 as plain text, so change both together.
constexpr int MAX_DAYS = 366;
constexpr double DEFAULT_MIN_VALUE = 50.0;
constexpr double MAX_MIN_VALUE = 200.0;

// days and min_value stay as typed so that run_best can quote them in its error messages. An empty
// min_value means the option was not given, which run_best needs to know even after the default
// has been filled in.
struct BestOptions {
  PlaceDateOptions place_date;
  std::string days = "7";
  std::string ics;
  std::string min_value;
  bool all_places = false;
};

// One place with its rated days. text_output reads days.front(), so days must hold at least one
// entry.
struct PlaceDays {
  PlaceCoordinates place;
  std::vector<chart::BestDay> days;
};

// The rating must not be negative: the cast would turn it into a huge length and the string
// constructor would throw.
std::string stars(int rating) { return std::string(static_cast<std::size_t>(rating), '*'); }

// "* below 50, ** from 50, *** from 70, **** from 90"
std::string rating_scale() {
  std::string out = "* below " + value_text(chart::RATING_STEPS[0]);
  // The first step appears twice, once as the upper end of one star and once as the start of two.
  // The rating for step i is therefore i + 2: step 0 is "**", step 1 "***".
  for (std::size_t i = 0; i < chart::RATING_STEPS.size(); ++i)
    out += ", " + stars(static_cast<int>(i) + 2) + " from " + value_text(chart::RATING_STEPS[i]);
  return out;
}

// A period's time in the table: "<23:54" on the day before, "0:12>" on the
// day after.
std::string table_time(const chart::PeriodTime& time, const date::CivilDate& day) {
  // The mark depends on the civil date of the clock time, not on the hour, so a period that
  // crosses midnight shows plain and marked times in one row. A mark makes "23:54" six characters,
  // the width text_output gives its time columns.
  const std::string t = clock_reading(time.clock);
  const date::CivilDate on = date::civil_date_of(time.clock);
  if (on == day) return t;
  return on < day ? "<" + t : t + ">";
}

// One decimal, halves away from zero: 87.25 becomes 872.5, then 873, then 87.3.
double rounded(double v) { return std::round(v * 10) / 10; }

std::string text_output(const std::vector<PlaceDays>& all, int days) {
  std::string out;
  for (const PlaceDays& pd : all) {
    if (!out.empty()) out += "\n";
    out += place_heading(pd.place) + "\n";
    // Shared by the heading and the period rows. snprintf cuts what does not fit, so a wider row
    // format needs a look at this size.
    char line[200];
    std::snprintf(line, sizeof line,
                  "Best hours of %d day%s from %s: periods at or above %g (Best = 100)\n", days,
                  days == 1 ? "" : "s", iso_date(pd.days.front().date).c_str(), chart::HIGH_VALUE);
    out += line;
    out += "Date        Rating   Start    Peak     End  Value  Made by\n";
    for (const chart::BestDay& d : pd.days) {
      // Ten characters of date, two spaces and the stars, padded to 20. This is the width of the
      // %-20s below, so rows with and without the date line up.
      std::string head = iso_date(d.date) + "  " + stars(d.rating);
      head.resize(20, ' ');
      if (d.periods.empty()) {
        out += head + "  no period\n";
        continue;
      }
      bool first = true;
      for (const chart::BestPeriod& p : d.periods) {
        // Only a day's first period carries the date and stars; later ones get 20 blanks. The
        // fixed fields add up to 20+6+2+6+2+6+2+5+2 = 51 columns, which is where "Made by" starts
        // in the title line.
        std::snprintf(line, sizeof line, "%-20s%6s  %6s  %6s  %5.0f  ", first ? head.c_str() : "",
                      table_time(p.start, d.date).c_str(), table_time(p.peak, d.date).c_str(),
                      table_time(p.end, d.date).c_str(), p.peak_value);
        first = false;
        // The causes fill the line to 80 columns, then go on beneath.
        std::string row = line;
        const std::size_t indent = row.size();
        // width is the length of the current output line, while row collects all lines of the
        // period, so row.size() cannot stand in for it after the first break.
        std::size_t width = row.size();
        const std::vector<std::string> causes = chart::cause_names(p);
        for (std::size_t i = 0; i < causes.size(); ++i) {
          std::string name = causes[i];
          if (i + 1 < causes.size()) name += ",";
          if (i > 0) {
            // The 1 is the space before the name, and name already has its comma. At width 70 a
            // name of 9 ends exactly at column 80 and stays; one of 10 would reach 81 and moves to
            // a new line under the first cause. The first cause skips this test, so a long one
            // runs over instead of leaving an empty line.
            if (width + 1 + name.size() > 80) {
              row += "\n" + std::string(indent, ' ');
              width = indent;
            } else {
              row += " ";
              ++width;
            }
          }
          row += name;
          width += name.size();
        }
        out += row + "\n";
      }
    }
  }
  // The legend is written once, after the last place, since it holds for all of them.
  out += "Rated by the best peak: " + rating_scale() + "\n";
  out += "Times marked < are on the day before, > on the day after\n";
  return out;
}

nlohmann::ordered_json day_json(const chart::BestDay& d) {
  using json = nlohmann::ordered_json;
  const SunMoonTimes t = sun_moon_times(d.events, d.search_flags);
  // A rise or set the day does not have becomes null, so the key is present in each day's object.
  auto clock = [](const std::optional<double>& h) { return h ? json(clock_text(h)) : json(nullptr); };
  json periods = json::array();
  for (const chart::BestPeriod& p : d.periods) {
    json causes = json::array();
    for (const chart::PeriodCause& c : p.causes)
      causes.push_back({{"cause", chart::cause_name(c.cause)}, {"value", rounded(c.value)}});
    periods.push_back({{"start", clock_reading_iso(p.start.clock)},
                       {"peak", clock_reading_iso(p.peak.clock)},
                       {"end", clock_reading_iso(p.end.clock)},
                       {"value", rounded(p.peak_value)},
                       {"start_column", p.start_column},
                       {"peak_column", p.peak_column},
                       {"end_column", p.end_column},
                       {"causes", causes}});
  }
  // ordered_json keeps the keys in the order written here. chart_date stands beside date because a
  // day's periods are read from the chart of the day before.
  return {{"date", iso_date(d.date)},
          {"rating", d.rating},
          {"chart_date", iso_date(d.chart_date)},
          {"sunrise", clock(t.sunrise)},
          {"sunset", clock(t.sunset)},
          {"moonrise", clock(t.moonrise)},
          {"moonset", clock(t.moonset)},
          {"illumination", float_value(d.illumination)},
          {"dst", d.daylight_time},
          {"periods", periods}};
}

nlohmann::ordered_json place_json(const PlaceDays& pd) {
  using json = nlohmann::ordered_json;
  json days = json::array();
  for (const chart::BestDay& d : pd.days) days.push_back(day_json(d));
  json doc;
  // A place given by coordinates may have no name, and then the key is left out. Of time_zone and
  // zone just one is written: the zone's name when the place has one, otherwise the whole hours.
  if (!pd.place.name.empty()) doc["place"] = pd.place.name;
  doc["latitude"] = pd.place.latitude;
  doc["longitude"] = pd.place.longitude;
  if (pd.place.zone.empty())
    doc["time_zone"] = pd.place.time_zone;
  else
    doc["zone"] = pd.place.zone;
  doc["days"] = days;
  return doc;
}

std::string json_output(const std::vector<PlaceDays>& all, bool all_places) {
  using json = nlohmann::ordered_json;
  json doc = {{"high_value", chart::HIGH_VALUE}, {"best_rating", chart::BEST_RATING}};
  if (all_places) {
    json places = json::array();
    for (const PlaceDays& pd : all) places.push_back(place_json(pd));
    doc["places"] = places;
  } else {
    // update() merges the single place's keys into the top level, next to high_value and
    // best_rating. With --all-places the same objects sit in the "places" array instead, so a
    // reader must expect two shapes.
    doc.update(place_json(all.front()));
  }
  return doc.dump(1) + "\n";
}

std::string csv_field(const std::string& text) {
  // Plain text passes through unchanged. Otherwise the field is wrapped in quotes and its own
  // quotes are doubled: Bay "A", north becomes "Bay ""A"", north".
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string csv_output(const std::vector<PlaceDays>& all) {
  std::string out =
      "place,latitude,longitude,time_zone,date,rating,sunrise,sunset,moonrise,moonset,start,peak,end,value,causes\n";
  auto clock = [](const std::optional<double>& h) { return h ? clock_text(h) : std::string(); };
  for (const PlaceDays& pd : all) {
    // These four columns are the same for all rows of the place, so they are put together once and
    // repeated in front of each.
    const std::string place = csv_field(pd.place.name) + "," + std::to_string(pd.place.latitude) + "," +
                              std::to_string(pd.place.longitude) + "," +
                              (pd.place.zone.empty() ? std::to_string(pd.place.time_zone) : pd.place.zone);
    for (const chart::BestDay& d : pd.days) {
      const SunMoonTimes t = sun_moon_times(d.events, d.search_flags);
      const std::string day = place + "," + iso_date(d.date) + "," + std::to_string(d.rating) + "," +
                              clock(t.sunrise) + "," + clock(t.sunset) + "," + clock(t.moonrise) + "," +
                              clock(t.moonset);
      // A day without a period still gets a row. The five commas after the ten filled columns
      // leave start, peak, end, value and causes empty, which keeps the row at 15 columns; the
      // loop below then adds nothing.
      if (d.periods.empty()) out += day + ",,,,,\n";
      for (const chart::BestPeriod& p : d.periods) {
        char value[32];
        std::snprintf(value, sizeof value, "%.1f", p.peak_value);
        // The causes share one column, so they are joined with semicolons, the last one included,
        // and need no quoting on account of the separator.
        out += day + "," + clock_reading_iso(p.start.clock) + "," + clock_reading_iso(p.peak.clock) + "," +
               clock_reading_iso(p.end.clock) + "," +
               value + "," + csv_field(app::word_list(chart::cause_names(p), "; ", "; ")) + "\n";
      }
    }
  }
  return out;
}

// Leaves the date fields alone: best_days_of_places is given the first day separately.
astro::EventRequest place_request(const PlaceCoordinates& place) {
  astro::EventRequest r;
  r.latitude = place.latitude;
  r.longitude = place.longitude;
  r.time_zone = place.time_zone;
  return r;
}

std::vector<PlaceCoordinates> state_places() {
  std::vector<PlaceCoordinates> all;
  for (const places::Region& region : places::state_regions) {
    // The time zone belongs to the area, so each place takes it from the level above.
    for (int a = 0; a < region.area_count; ++a) {
      const places::Area& area = region.areas[a];
      for (int p = 0; p < area.place_count; ++p) {
        PlaceCoordinates c;
        // The database names are in code page 437. The JSON library's dump() throws on text that
        // is not UTF-8, so the conversion has to happen before a name reaches the output.
        platform::append_cp437_as_utf8(area.places[p].name, c.name);
        c.latitude = area.places[p].latitude;
        c.longitude = area.places[p].longitude;
        c.time_zone = area.time_zone;
        all.push_back(c);
      }
    }
  }
  return all;
}

bool parse_min_value(const std::string& text, double& value, std::string& error) {
  if (text.empty()) {
    value = DEFAULT_MIN_VALUE;
    return true;
  }
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so the ptr test is what refuses "50x".
  // It also reads "nan"; the range is written as a negated "inside" test because comparisons with
  // NaN are false, and "v < 0 || v > MAX" would let it through.
  if (ec != std::errc() || ptr != text.data() + text.size() || !(v >= 0 && v <= MAX_MIN_VALUE)) {
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g", 0.0, MAX_MIN_VALUE);
    error = "the minimum value must be a number from " + std::string(range) + ", not \"" + text + "\"";
    return false;
  }
  value = v;
  return true;
}

// Everything that can be refused is checked before the days are computed, the costly part: first
// the numbers, then the place and date, the last day and the calendar's file name. These end as
// bad input; a calendar that cannot be written afterwards is a failed job with status 1.
Result run_best(const BestOptions& options) {
  std::string error;
  int days = 0;
  if (!parse_number(options.days, false, days) || days < 1 || days > MAX_DAYS) {
    return bad_input("the number of days must be from 1 to " + std::to_string(MAX_DAYS) + ", not \"" +
                     options.days + "\"");
  }
  double min_value = 0;
  if (!parse_min_value(options.min_value, min_value, error)) return bad_input(error);
  // Looks at the typed text, because min_value already holds the default when the option is
  // absent.
  if (!options.min_value.empty() && options.ics.empty())
    return bad_input("--min-value chooses the calendar's events: give --ics FILE with it");

  std::vector<PlaceCoordinates> places;
  // The engine's question for each place (its date is set day by day).
  std::vector<astro::EventRequest> requests;
  int year = 0, month = 0, day = 0;
  if (options.all_places) {
    const PlaceDateOptions& o = options.place_date;
    if (!o.place.empty() || !o.latitude.empty() || !o.longitude.empty() || !o.time_zone.empty() ||
        !o.city.empty() || !o.decimal_latitude.empty() || !o.decimal_longitude.empty() || !o.zone.empty())
      return bad_input("--all-places takes every place of the state: give it no other place option");
    if (!options.ics.empty()) return bad_input("a calendar is made for one place: give --place with --ics");
    if (!resolve_date(o, year, month, day, error)) return bad_input(error);
    places = state_places();
    for (const PlaceCoordinates& p : places) requests.push_back(place_request(p));
  } else {
    PlaceDate pd;
    if (!resolve_place_date(options.place_date, pd, error)) return bad_input(error);
    year = pd.request.year;
    // The engine's request counts months from 0, the calendar functions from 1: December is 11
    // there and 12 here.
    month = pd.request.month + 1;
    day = pd.request.day;
    places.push_back(pd.place);
    requests.push_back(pd.request);
  }
  const std::int64_t first_day = astro::days_from_civil(year, month, day);
  // The first day counts as one of the days, so 7 days from 1 March end on 7 March, hence the - 1.
  const date::CivilDate last = astro::civil_from_days(first_day + days - 1);
  if (last.year > selection::LAST_YEAR) {
    return bad_input(std::to_string(days) + " days from " + iso_date({year, month, day}) + " end after " +
                     std::to_string(selection::LAST_YEAR) + "-12-31, the last day computed");
  }

  if (!options.ics.empty()) {
    // Refused before any work, as the file's writer would refuse it.
    std::string target;
    if (!platform::replace_check(options.ics, platform::ReplaceRules{}, target, error))
      return bad_input("\"" + options.ics + "\" " + error);
  }

  const std::vector<std::vector<chart::BestDay>> found =
      chart::best_days_of_places(requests, {year, month, day}, days);
  std::vector<PlaceDays> all;
  // Places, requests and results belong together by index alone; keep their order the same.
  for (std::size_t i = 0; i < places.size(); ++i) all.push_back({places[i], found[i]});

  if (!options.ics.empty()) {
    const PlaceCoordinates& p = all[0].place;
    CalendarPlace cp{p.name, p.latitude, p.longitude};
    const std::string ics = best_calendar(cp, all[0].days, min_value, static_cast<std::int64_t>(std::time(nullptr)));
    // The earlier check does not make this result redundant: the disk or the directory can change
    // while the days are computed.
    if (!platform::replace_file(options.ics, ics, platform::ReplaceRules{}, error))
      return job_failed("\"" + options.ics + "\" " + error);
    return {0, {}, {}};
  }
  const std::string& format = options.place_date.format;
  if (format == "json") return {0, json_output(all, options.all_places), {}};
  if (format == "csv") return {0, csv_output(all), {}};
  return {0, text_output(all, days), {}};
}

}  // namespace

void register_best_command(CLI::App& app, Result& result) {
  CLI::App* command = app.add_subcommand(
      "best", "the best hours of each day: the chart's high periods, their causes and a rating");
  command->footer("A period is a run of the chart's curve at or above " + value_text(chart::HIGH_VALUE) +
                  " (Best = 100), read from the chart of the day before. A day is rated from its best peak: " +
                  rating_scale() + ".");
  auto options = std::make_shared<BestOptions>();
  add_place_date_options(*command, options->place_date);
  // The days run from --from; the other commands' --date is not one of them.
  command->remove_option(command->get_option("--date"));
  // Stored in the same field --date would have filled, so resolve_date and resolve_place_date need
  // no case of their own for this command.
  command->add_option("--from", options->place_date.date, "the first day (default: today in 1994)")
      ->check(app::takes_not_empty("a date as YYYY-MM-DD"))
      ->type_name("YYYY-MM-DD");
  command->add_option("--days", options->days, "how many days, 1 to 366 (default 7)")
      ->check(app::takes_not_empty("a number of DAYS"))
      ->type_name("N");
  command->add_flag("--all-places", options->all_places, "every place of the state, on all cores");
  command->add_option("--ics", options->ics, "write an iCalendar file of the periods instead")
      ->check(app::takes_not_empty("the calendar FILE's name"))
      ->type_name("FILE");
  command->add_option("--min-value", options->min_value,
                      "the calendar's events: periods peaking at or above this (default 50)")
      ->check(app::takes_not_empty("a VALUE"))
      ->type_name("VALUE");
  // The callback runs during parsing, after this function has returned. Its copy of the shared
  // pointer keeps the options alive until then; result is held by reference and must outlive the
  // parse.
  command->callback([options, &result] { result = run_best(*options); });
}

}  // namespace report

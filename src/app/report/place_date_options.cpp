/*
 * Turns the place and date options of the report commands into one checked place and one request
 * for the engine. add_place_date_options binds the options as text, and resolve_place_date later
 * reads that text, so a message can quote what was typed. The place comes from the world options,
 * from a name or from coordinates, in that order of testing; the date follows, and then the
 * place's clock, which needs the year. The functions that can refuse input return false and leave
 * one line in error.
 */
#include "place_date_options.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "astro/calendar.h"
#include "platform/clock.h"
#include "selection/selection.h"
#include "world_options.h"

namespace report {


namespace {

// The search for local noon finds the right civil day for clocks from 9.6
// hours ahead of Greenwich to 14.4 behind. Daylight time, which the program
// applies by the US rule wherever the place is, puts the clock one hour
// further ahead: a zone of -9 would compute each day's neighbour in summer.
constexpr int MIN_ZONE = -8;
// This end needs no room for daylight time: it moves the clock ahead, so 14 behind becomes 13 and
// stays inside the 14.4. At the other end -8 becomes 9 ahead, still under 9.6.
constexpr int MAX_ZONE = 14;

bool parse_time_zone(const std::string& text, int& zone, std::string& error) {
  // zone is written before its range is tested, so after a false return it may hold a refused
  // value and must not be used.
  if (!parse_number(text, true, zone) || zone < MIN_ZONE || zone > MAX_ZONE) {
    error = "the time zone must be whole hours behind Greenwich from " + std::to_string(MIN_ZONE) +
            " to " + std::to_string(MAX_ZONE) + ", not \"" + text + "\"";
    return false;
  }
  return true;
}

}  // namespace

// The options are bound by reference, so the object must live until the command line has been
// parsed.
void add_place_date_options(CLI::App& command, PlaceDateOptions& options, bool with_format) {
  command.add_option("--place", options.place, "a place of the database or a special place")
      ->check(app::takes_not_empty("a place's NAME[,AREA]"))
      ->type_name("NAME[,AREA]");
  command.add_option("--lat", options.latitude, "latitude, degrees*100+minutes, north positive")
      ->check(app::takes_not_empty("a latitude as DDMM"))
      ->type_name("DDMM");
  command.add_option("--lon", options.longitude, "longitude, degrees*100+minutes, west positive")
      ->check(app::takes_not_empty("a longitude as DDDMM"))
      ->type_name("DDDMM");
  command.add_option("--tz", options.time_zone, "time zone, whole hours behind Greenwich")
      ->check(app::takes_not_empty("a time zone in whole HOURS"))
      ->type_name("HOURS");
  add_world_options(command, options);
  command.add_option("--profile", options.profile, "the profile file whose special places --place may name")
      ->check(app::takes("an existing profile file", [](const std::string& path) {
        // The error_code forms do not throw: a path that cannot be examined makes exists() false
        // and is refused like a missing file.
        std::error_code error;
        return std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error);
      }))
      ->type_name("FILE");
  command.add_option("--date", options.date, "the selected date (default: today in 1994)")
      ->check(app::takes_not_empty("a date as YYYY-MM-DD"))
      ->type_name("YYYY-MM-DD");
  // Without the option, format keeps the value it came with.
  if (!with_format) return;
  command.add_option("--format", options.format, "output format")
      ->check(app::takes_one_of({"text", "json", "csv"}))
      ->type_name("text|json|csv");
}

bool parse_coordinate(std::string_view text, int max_degrees, const char* what, int& value,
                      std::string& error) {
  int v = 0;
  if (!parse_number(text, true, v)) {
    error = std::string(what) + " must be whole degrees*100+minutes, not \"" + std::string(text) +
            "\"";
    return false;
  }
  // Taken from the absolute value because % keeps the sign: -4475 % 100 is -75, which would pass
  // the test below. 4422 is 44 degrees 22 minutes.
  const int minutes = (v < 0 ? -v : v) % 100;
  if (minutes > 59) {
    error = std::string(what) + " " + std::string(text) + " has " + std::to_string(minutes) +
            " minutes (at most 59)";
    return false;
  }
  // Compared in the packed form, so for 90 degrees 9000 is accepted and 9001 is not.
  if (v > max_degrees * 100 || v < -max_degrees * 100) {
    error = std::string(what) + " " + std::string(text) + " is beyond " +
            std::to_string(max_degrees) + " degrees";
    return false;
  }
  value = v;
  return true;
}

bool parse_date(std::string_view text, int& year, int& month, int& day, std::string& error) {
  auto bad = [&] {
    error = "the date must be YYYY-MM-DD, a real day from " + std::to_string(selection::FIRST_YEAR) + " to " +
            std::to_string(selection::LAST_YEAR) + ", not \"" + std::string(text) + "\"";
    return false;
  };
  // The length is tested first, so the fixed positions read here and below exist.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return bad();
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (text[i] < '0' || text[i] > '9') return bad();
  // All eight characters are known to be digits by now, so the results of parse_number need no
  // test.
  int y = 0, m = 0, d = 0;
  parse_number(text.substr(0, 4), false, y);
  parse_number(text.substr(5, 2), false, m);
  parse_number(text.substr(8, 2), false, d);
  // The month is checked before days_in_month is called with it. 1994-02-30 fails at the last
  // test, as that February has 28 days.
  if (y < selection::FIRST_YEAR || y > selection::LAST_YEAR || m < 1 || m > 12 || d < 1 || d > astro::days_in_month(y, m))
    return bad();
  year = y;
  month = m;
  day = d;
  return true;
}

bool resolve_date(const PlaceDateOptions& options, int& year, int& month, int& day, std::string& error) {
  if (options.date.empty()) {
    // Today's month and day are moved into the prediction year, so on 29 February the default is
    // the 28th.
    year = selection::PREDICTION_YEAR;
    const date::CivilDate today = platform::today();
    month = today.month;
    // The prediction year has no 29 February.
    day = std::min(today.day, astro::days_in_month(year, month));
    return true;
  }
  return parse_date(options.date, year, month, day, error);
}

bool resolve_place_date(const PlaceDateOptions& options, PlaceDate& resolved, std::string& error) {
  const bool by_place = !options.place.empty();
  const bool any_coordinate =
      !options.latitude.empty() || !options.longitude.empty() || !options.time_zone.empty();
  // --tz alone counts as a coordinate here: a named place brings its own time zone.
  if (by_place && any_coordinate) {
    error = "give either --place or --lat, --lon and --tz, not both";
    return false;
  }
  PlaceCoordinates place;
  bool world = false;
  if (!resolve_world_place(options, place, world, error)) return false;
  // A world place may still be given --tz, which then replaces the hours in place.
  if (world) {
    if (!options.time_zone.empty() && !parse_time_zone(options.time_zone, place.time_zone, error))
      return false;
  } else if (by_place) {
    if (!lookup_place(options.place, options.profile.c_str(), place, error)) return false;
  } else {
    // Either --tz or --zone will do for the time zone, but both coordinates are required.
    if (options.latitude.empty() || options.longitude.empty() ||
        (options.time_zone.empty() && options.zone.empty())) {
      error = "give the place: --place NAME[,AREA], or --lat DDMM --lon DDDMM --tz HOURS together";
      return false;
    }
    if (!parse_coordinate(options.latitude, 90, "the latitude", place.latitude, error)) return false;
    if (!parse_coordinate(options.longitude, 180, "the longitude", place.longitude, error))
      return false;
    if (!options.time_zone.empty() && !parse_time_zone(options.time_zone, place.time_zone, error))
      return false;
  }

  int year = selection::PREDICTION_YEAR, month = 1, day = 1;
  if (!resolve_date(options, year, month, day, error)) return false;

  // Comes after the date because it needs the year.
  if (!resolve_world_clock(options, place, year, error)) return false;
  resolved.place = place;
  // The request counts months from 0. resolved is filled only here, after the last check, so a
  // false return leaves it as it was.
  resolved.request = astro::EventRequest{year, month - 1, day, place.latitude, place.longitude,
                                         place.time_zone, place.clock};
  return true;
}

}  // namespace report

/*
 * Formats coordinates, dates, clock hours and chart values as the strings the reports print, and
 * reduces a day's search results to optional times. Nothing is kept between calls. An event the
 * search did not find travels as an empty optional from sun_moon_times to clock_text, which prints
 * it as "none".
 */
#include "report_texts.h"

#include <cmath>
#include <cstdio>

namespace report {

namespace {

// Degrees * 100 + minutes as degrees and minutes, the side by its sign.
std::string coordinate_text(int value, char positive, char negative, CoordinateMarks marks) {
  // The sign only picks the letter: -4422 splits as 44 and 22, where % on the negative value would
  // give negative minutes.
  const int v = value < 0 ? -value : value;
  char buf[32];
  std::snprintf(buf, sizeof buf, marks == CoordinateMarks::CodePage ? "%d\xF8%02d' %c" : "%d deg %02d min %c",
                v / 100, v % 100, value < 0 ? negative : positive);
  return buf;
}

}  // namespace

std::string coordinates_text(int latitude, int longitude, CoordinateMarks marks) {
  // Longitude counts west as positive, so 10021 ends in W.
  return coordinate_text(latitude, 'N', 'S', marks) + ", " + coordinate_text(longitude, 'W', 'E', marks);
}

std::string iso_date(const date::CivilDate& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

std::string clock_text(const std::optional<double>& hours) {
  if (!hours) return "none";
  // Rounded to whole minutes before the split, so 5.9999 hours gives 360 minutes and "6:00", never
  // "5:60".
  const long minutes = std::lround(*hours * 60);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", minutes / 60, minutes % 60);
  return buf;
}

std::string clock_reading(const std::tm& tm) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", tm.tm_hour, tm.tm_min);
  return buf;
}

std::string clock_reading_iso(const std::tm& tm) {
  char buf[64];
  // std::tm counts years from 1900 and months from 0.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min);
  return buf;
}

std::string value_text(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", value);
  return buf;
}

double float_value(float f) { return std::stod(number_text(f)); }

std::string place_heading(const PlaceCoordinates& p) {
  std::string out;
  if (!p.name.empty()) out += p.name + ": ";
  return out + coordinates_text(p.latitude, p.longitude, CoordinateMarks::Words) +
         (p.zone.empty() ? ", " + std::to_string(p.time_zone) + " hours behind Greenwich" : ", the clock of " + p.zone);
}

SunMoonTimes sun_moon_times(const astro::DayEvents& e, const astro::DaySearchFlags& f) {
  SunMoonTimes t;
  // Each time is copied only when its flag says found.
  if (astro::found_rise(f.sun)) t.sunrise = e.sunrise;
  if (astro::found_set(f.sun)) t.sunset = e.sunset;
  if (astro::found_rise(f.moon)) t.moonrise = e.moonrise;
  if (astro::found_set(f.moon)) t.moonset = e.moonset;
  return t;
}

}  // namespace report

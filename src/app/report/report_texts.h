// The texts the report commands share: dates, clock times, numbers, the
// place's heading, and a day's sun and moon times as the engine found them.
#pragma once

#include <charconv>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "astro/calendar.h"
#include "astro/day_events.h"
#include "place_date_options.h"

namespace report {

std::string iso_date(const date::CivilDate& d);

// A place's latitude and longitude (degrees * 100 + minutes) as text:
// "44 deg 22 min N, 100 deg 21 min W" in words, or with the code page's
// degree sign and a minute mark ("44°22' N, 100°21' W"), as the
// status line and the chart write a place.
enum class CoordinateMarks { Words, CodePage };
std::string coordinates_text(int latitude, int longitude, CoordinateMarks marks);

// H:MM to the nearest minute; "none" for an event the day does not have.
std::string clock_text(const std::optional<double>& hours);

// A reading of the local clock as "H:MM", and as "YYYY-MM-DDTHH:MM".
std::string clock_reading(const std::tm& clock);
std::string clock_reading_iso(const std::tm& clock);

// A value of the chart's scale (Best = 100) to the nearest whole: "64".
std::string value_text(double value);

// The shortest text that reads back as the same number.
template <typename T>
std::string number_text(T value) {
  char buf[32];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, ptr);
}

// A float of the engine as the double its shortest text reads back as, so
// JSON shows 74.51 and not the float's binary expansion.
double float_value(float f);

// "Pierre: 44 deg 22 min N, 100 deg 21 min W, 6 hours behind Greenwich", or
// "..., the clock of Asia/Kathmandu" for a place on a zone's clock.
std::string place_heading(const PlaceCoordinates& p);

// A day's sun and moon times, local clock hours; none for an event the day
// does not have.
struct SunMoonTimes {
  std::optional<double> sunrise, sunset, moonrise, moonset;
};
SunMoonTimes sun_moon_times(const astro::DayEvents& events, const astro::DaySearchFlags& flags);

}  // namespace report

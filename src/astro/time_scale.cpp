/*
 * Converts calendar dates to day numbers and back, and derives sidereal time from day numbers.
 * local_sidereal_time splits an instant into its 0h UT and the hours after it, takes Greenwich
 * time for the two and adds the longitude. sidereal_time_at_0h uses both calendar conversions to
 * find the start of the year it counts from.
 */
#include "astro/time_scale.h"

#include <cmath>

namespace astro {

double day_number_from_date(std::int16_t month, double day, std::int16_t year) {
  // There is no year 0 in the calendar, so 1 BC (-1) becomes 0 and the leap-year arithmetic runs
  // on without a gap.
  int y = year < 0 ? year + 1 : year;
  int m = month;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end.
  if (month < 3) {
    m += 12;
    y -= 1;
  }
  // The Gregorian calendar starts on 1582 October 15; before it no correction.
  bool julian = year < 1582 || (year == 1582 && month < 10) ||
                (year == 1582 && month == 10 && day < 15.0);
  std::int32_t g = 0;
  if (!julian) {
    std::int32_t a = y / 100;
    g = 2 - a + a / 4;
  }
  // The cast cuts toward zero, so negative years need the extra 0.75 to round down: y = -1 gives
  // -366.
  std::int32_t p = y < 0 ? static_cast<std::int32_t>(365.25 * y - 0.75)
                         : static_cast<std::int32_t>(365.25 * y);
  p -= 694025;
  std::int32_t q = static_cast<std::int32_t>(30.6001 * (m + 1));
  return static_cast<double>(g + p + q) + day - 0.5;
}

void date_from_day_number(double x, std::int16_t& month, double& day, std::int16_t& year) {
  double t = x + 0.5;
  double z = std::floor(t);
  double f = t - z;
  // A tiny negative t can round to a fraction of exactly 1, which belongs to the next day.
  if (f == 1.0) {
    f = 0.0;
    z += 1.0;
  }
  if (z > -115860.0) {  // from 1582 October 15 on
    double alpha = std::floor(z / 36524.25 + 0.9983573) + 14;
    z = z + 1 + alpha - std::floor(alpha / 4);
  }
  double k = std::floor(z / 365.25 + 0.802601);
  double g = z - std::floor(365.25 * k + 0.750001) + 416;
  double e = std::floor(g / 30.6001);
  day = g - std::floor(30.6001 * e) + f;
  month = static_cast<std::int16_t>(e > 13.5 ? e - 13 : e - 1);
  year = static_cast<std::int16_t>(month < 2.5 ? k + 1900 : k + 1899);
  if (year < 1) year = static_cast<std::int16_t>(year - 1);
}

// The period must be positive, and the cost grows with the distance from the range.
void normalize_angle(double& value, double period) {
  while (value < 0) value += period;
  while (value >= period) value -= period;
}

double day_start(double x) { return std::floor(x - 0.5) + 0.5; }

double hours_into_day(double x) { return (x - day_start(x)) * 24; }

double sidereal_time_at_0h(double d0) {
  std::int16_t month, year;
  double day;
  date_from_day_number(d0, month, day, year);
  double j = day_number_from_date(1, 0.0, year);
  double t0 = j / 36525;
  double r = 6.6460656 + (0.051262 + 0.00002581 * t0) * t0;
  double b = 24 - r - 2400 * (t0 - (year - 1900) / 100.0);
  return 0.0657098 * (d0 - j) - b;
}

void greenwich_sidereal_time(double d0, double ut_hours, double& gst) {
  gst = ut_hours * 1.0027379079723622 + sidereal_time_at_0h(d0);
  normalize_angle(gst, 24.0);
}

void local_sidereal_time(double x, double east_longitude, double& lst) {
  double gst;
  greenwich_sidereal_time(day_start(x), hours_into_day(x), gst);
  lst = gst + hours_of_angle(east_longitude);
  normalize_angle(lst, 24.0);
}

}  // namespace astro

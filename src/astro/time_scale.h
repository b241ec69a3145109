// The engine's one time scale, the day number, with its calendar conversions,
// sidereal time and the reduction of angles into a period.
#pragma once

#include <cstdint>

namespace astro {

constexpr double PI = 3.141592653589793;
constexpr double TWO_PI = 6.283185307179586;

// Degrees to radians and radians to hours of angle, as the engine writes them.
constexpr double radians(double degrees) { return degrees * PI / 180; }
constexpr double hours_of_angle(double rad) { return rad * 180 / PI / 15; }

// Day numbers count days since 1899 December 31 at 12h UT (Julian Day
// 2415020.0); whole values fall on noon UT. Dates before 1582 October 15 are
// Julian-calendar dates. The day's fraction is the time of day (1.5 is the
// 1st at 12h UT); year -1 is 1 BC.
double day_number_from_date(std::int16_t month, double day, std::int16_t year);
void date_from_day_number(double x, std::int16_t& month, double& day, std::int16_t& year);

// Reduces value into [0, period) by repeated addition or subtraction: minus
// one period and one period both give 0.
void normalize_angle(double& value, double period);

double day_start(double x);      // 0h UT of the UT day that contains x
double hours_into_day(double x);  // UT hours since day_start(x)

// Greenwich sidereal time in hours at the instant d0 (meant for 0h UT), not
// reduced to a range.
double sidereal_time_at_0h(double d0);
// Greenwich sidereal time in [0, 24) at ut_hours after the 0h day number d0.
void greenwich_sidereal_time(double d0, double ut_hours, double& gst);
// Local sidereal time in [0, 24) at x for an east longitude in radians (west
// negative).
void local_sidereal_time(double x, double east_longitude, double& lst);

}  // namespace astro

// The civil calendar the engine and the chart count in: proleptic Gregorian
// day numbers, weekdays, month lengths, and the program's own time stamps.
// Those count seconds since 1970 in *local standard time* (a fixed zone); their
// local-time conversion applies the US daylight-saving rule of the stamp's
// year, whatever zone the machine is set to, so every machine computes the
// same charts. Standard library only.
#pragma once

#include <cstdint>
#include <ctime>

namespace astro {

struct CivilDate {
  int year = 1994;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t days_from_civil(int year, int month, int day);
CivilDate civil_from_days(std::int64_t days);
// 0 = Sunday.
int weekday_of_days(std::int64_t days);

bool is_leap_year(int year);  // Gregorian rule
int days_in_month(int year, int month);  // month 1..12

// Seconds since 1970-01-01 00:00 of the given local standard time.
std::int64_t stamp_from_standard_time(int year, int month, int day, int hour = 0, int minute = 0,
                                      int second = 0);

// Broken-down local time of a stamp: standard time plus one hour while US
// daylight time is in effect (tm_isdst 1). tm_year counts from 1900, tm_mon
// from 0, tm_wday 0 = Sunday, tm_yday from 0.
std::tm local_time(std::int64_t stamp);

// Whether US daylight time is in effect at a stamp. It starts at 2:00 standard
// time on the rule's first day and ends at 2:00 daylight time (1:00 standard)
// on its last day; 1994: Sunday 3 April to Sunday 30 October.
bool us_daylight_time(std::int64_t stamp);

}  // namespace astro

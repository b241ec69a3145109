// The civil calendar the engine and the chart count in: proleptic Gregorian
// day numbers, weekdays, month lengths, and the program's own time stamps.
// Those count seconds since 1970 in *local standard time* (a fixed zone); their
// local-time conversion applies the US daylight-saving rule of the stamp's
// year, whatever zone the machine is set to, so every machine computes the
// same charts. Standard library and the date value only.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "date/civil_date.h"

namespace astro {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t days_from_civil(int year, int month, int day);
date::CivilDate civil_from_days(std::int64_t days);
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
// The same for a stamp in seconds since 1970-01-01 00:00 UTC, told in UTC
// (tm_isdst 0).
std::tm utc_time(std::int64_t stamp);

// Whether US daylight time is in effect at a stamp. It starts at 2:00 standard
// time on the rule's first day and ends at 2:00 daylight time (1:00 standard)
// on its last day; 1994: Sunday 3 April to Sunday 30 October.
bool us_daylight_time(std::int64_t stamp);

// A zone's clock from one instant on: the offset from Greenwich and the part
// of it that is daylight time.
struct ClockPeriod {
  std::int64_t begins = 0;   // seconds since 1970-01-01 00:00 UTC
  int offset_minutes = 0;    // ahead of Greenwich (east positive), daylight time included
  int daylight_minutes = 0;  // 0 in standard time
  bool operator==(const ClockPeriod&) const = default;
};

// The clock the times of a place are told in. With no periods it is the
// program's own clock: stamps in local standard time, daylight time by the
// US rule of the year (the functions above). With periods (from a zone
// database, sorted, covering the years asked about) stamps count seconds
// since 1970 in UTC and the zone's own periods tell the clock; the first
// period also holds before it begins.
struct LocalClock {
  std::vector<ClockPeriod> periods;
  bool follows_zone() const { return !periods.empty(); }
  bool operator==(const LocalClock&) const = default;
};

// The period in force at a UTC stamp (the clock follows a zone).
const ClockPeriod& period_at(const LocalClock& clock, std::int64_t stamp);

// The stamp of a local standard time on the clock.
std::int64_t stamp_from_standard_time(const LocalClock& clock, int year, int month, int day,
                                      int hour = 0, int minute = 0, int second = 0);
// Broken-down local time of a stamp on the clock; tm_isdst 1 in daylight
// time.
std::tm local_time(const LocalClock& clock, std::int64_t stamp);

}  // namespace astro

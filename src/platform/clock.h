// The clock of our PC. Today's date comes from the system clock in the user's
// zone. The program's own time stamps count seconds since 1970 in *local
// standard time* (a fixed zone), and their local-time conversion applies the
// US daylight-saving rule of the stamp's year, whatever zone the machine is
// set to, so every machine computes the same charts.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace platform {

struct Date {
  int year = 1994;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

Date today();
// Tests (and the report command) may fix what today() answers.
void set_today(std::optional<Date> fixed);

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

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t days_from_civil(int year, int month, int day);
Date civil_from_days(std::int64_t days);

}  // namespace platform

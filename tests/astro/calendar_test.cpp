/*
 * Pins down the calendar arithmetic on stamps, which count seconds from 1970 and are built from
 * standard-time fields with no daylight hour in them. Most tests turn a date into a stamp or day
 * number, pass it to the function under test and compare the result with known values. The others
 * compare with the C library or with the inverse conversion. The last test changes the process's
 * TZ variable and has to put it back, since tests in the same process share it.
 */
#include "astro/calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <tuple>

namespace {

using astro::local_time;
using astro::stamp_from_standard_time;

// Times stay on the standard clock on both sides of a change, so daylight time starts at 2:00 but
// ends at 1:00, which the daylight clock shows as 2:00. On 30 October 1994, 0:59 is still daylight
// time and 1:00 is not.
struct DstCase {
  int year, month, day, hour, minute;  // local standard time
  bool daylight;
};

TEST(Calendar, UsDaylightRuleOfTheYear) {
  const DstCase cases[] = {
      {1994, 4, 3, 1, 59, false},   {1994, 4, 3, 2, 0, true},     // first Sunday of April
      {1994, 10, 30, 0, 59, true},  {1994, 10, 30, 1, 0, false},  // last Sunday of October
      {1994, 1, 2, 16, 0, false},   {1994, 7, 1, 16, 0, true},
      {1986, 4, 27, 2, 0, true},    {1986, 4, 26, 12, 0, false},  // last Sunday of April
      {2019, 3, 10, 2, 0, true},    {2019, 11, 3, 1, 0, false},   // since 2007
      {2019, 11, 3, 0, 59, true},   {1960, 7, 1, 12, 0, false},
      // The nation's daylight time before 1967: 1918 and 1919, and War Time.
      {1917, 7, 1, 12, 0, false},   {1918, 3, 31, 1, 59, false},  {1918, 3, 31, 2, 0, true},
      {1918, 10, 27, 0, 59, true},  {1918, 10, 27, 1, 0, false},  {1919, 7, 1, 12, 0, true},
      {1920, 7, 1, 12, 0, false},   {1942, 2, 9, 1, 59, false},   {1942, 2, 9, 2, 0, true},
      {1942, 12, 31, 23, 59, true}, {1943, 1, 1, 0, 0, true},     {1944, 12, 25, 12, 0, true},
      {1945, 9, 30, 0, 59, true},   {1945, 9, 30, 1, 0, false},   {1946, 7, 1, 12, 0, false},
  };
  for (const auto& c : cases) {
    auto s = stamp_from_standard_time(c.year, c.month, c.day, c.hour, c.minute);
    EXPECT_EQ(astro::us_daylight_time(s), c.daylight)
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
  }
}

TEST(Calendar, LocalTimeAddsTheDaylightHour) {
  std::tm tm = local_time(stamp_from_standard_time(1994, 7, 1, 16, 0));
  EXPECT_EQ(tm.tm_hour, 17);
  EXPECT_EQ(tm.tm_isdst, 1);
  EXPECT_EQ(tm.tm_mon, 6);
  EXPECT_EQ(tm.tm_mday, 1);
  EXPECT_EQ(tm.tm_wday, 5);  // a Friday

  tm = local_time(stamp_from_standard_time(1994, 1, 1, 23, 59, 30));
  EXPECT_EQ(tm.tm_hour, 23);
  EXPECT_EQ(tm.tm_min, 59);
  EXPECT_EQ(tm.tm_sec, 30);
  EXPECT_EQ(tm.tm_isdst, 0);
  EXPECT_EQ(tm.tm_wday, 6);  // a Saturday
  EXPECT_EQ(tm.tm_yday, 0);
}

// UTC has no daylight hour, before 1970 too: the C library's gmtime_r
// agrees field by field.
TEST(Calendar, UtcTimeAsTheCLibraryTellsIt) {
  // Runs from the start of 1900 to the last second of 2100. The step is 90 days plus 29 minutes 37
  // seconds, so the time of day shifts from sample to sample along with the date.
  for (std::int64_t stamp = -2208988800; stamp <= 4133980799; stamp += 7777777) {
    const std::time_t t = static_cast<std::time_t>(stamp);
    std::tm want{};
    ASSERT_NE(gmtime_r(&t, &want), nullptr);
    const std::tm got = astro::utc_time(stamp);
    EXPECT_EQ(std::make_tuple(got.tm_year, got.tm_mon, got.tm_mday, got.tm_hour, got.tm_min, got.tm_sec,
                              got.tm_wday, got.tm_yday, got.tm_isdst),
              std::make_tuple(want.tm_year, want.tm_mon, want.tm_mday, want.tm_hour, want.tm_min, want.tm_sec,
                              want.tm_wday, want.tm_yday, 0))
        << stamp;
  }
}

TEST(Calendar, CivilDaysRoundTrip) {
  // Reaches about 2190 years either side of 1970, so negative day numbers are covered too.
  for (std::int64_t d = -800000; d <= 800000; d += 997) {
    date::CivilDate c = astro::civil_from_days(d);
    EXPECT_EQ(astro::days_from_civil(c.year, c.month, c.day), d);
  }
  // A round trip would still pass if both conversions were off by the same amount; these fixed
  // days rule that out. 11017 is 30 years of 365 days, 7 leap days, and the 60 days of January and
  // February 2000.
  EXPECT_EQ(astro::days_from_civil(1970, 1, 1), 0);
  EXPECT_EQ(astro::days_from_civil(2000, 3, 1), 11017);
}

TEST(Calendar, MonthLengthsAndWeekdays) {
  struct Case {
    // Weekdays count from Sunday as 0: 1 February 2026 is a Sunday.
    int year, month, length, first_weekday;
  };
  const Case cases[] = {
      {1994, 2, 28, 2}, {1994, 1, 31, 6}, {2024, 2, 29, 4}, {2026, 2, 28, 0},
      {1900, 2, 28, 4}, {2000, 2, 29, 2}, {2100, 2, 28, 1}, {2026, 12, 31, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(astro::days_in_month(c.year, c.month), c.length) << c.year << "-" << c.month;
    EXPECT_EQ(astro::weekday_of_days(astro::days_from_civil(c.year, c.month, 1)), c.first_weekday)
        << c.year << "-" << c.month;
  }
}

// The program's own stamps convert the same whatever zone the machine is in.
TEST(Calendar, StampsIgnoreTheMachinesZone) {
  const char* old = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer getenv returned; afterwards old only tells an
  // unset TZ from an empty one.
  const std::string saved = old ? old : "";
  const std::int64_t stamp = stamp_from_standard_time(1994, 7, 4, 16, 0);
  // POSIX signs run backwards: these are 14 hours ahead of UTC and 12 behind.
  for (const char* tz : {"QQQ-14", "QQQ12"}) {
    setenv("TZ", tz, 1);
    tzset();
    const std::tm tm = local_time(stamp);
    // EXPECT rather than ASSERT, so a failure still reaches the lines that restore TZ.
    EXPECT_EQ(tm.tm_hour, 17) << tz;
    EXPECT_EQ(tm.tm_isdst, 1) << tz;
  }
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using platform::local_time;
using platform::stamp_from_standard_time;

struct DstCase {
  int year, month, day, hour, minute;  // local standard time
  bool daylight;
};

TEST(Clock, UsDaylightRuleOfTheYear) {
  const DstCase cases[] = {
      {1994, 4, 3, 1, 59, false},   {1994, 4, 3, 2, 0, true},     // first Sunday of April
      {1994, 10, 30, 0, 59, true},  {1994, 10, 30, 1, 0, false},  // last Sunday of October
      {1994, 1, 2, 16, 0, false},   {1994, 7, 1, 16, 0, true},
      {1986, 4, 27, 2, 0, true},    {1986, 4, 26, 12, 0, false},  // last Sunday of April
      {2019, 3, 10, 2, 0, true},    {2019, 11, 3, 1, 0, false},   // since 2007
      {2019, 11, 3, 0, 59, true},   {1960, 7, 1, 12, 0, false},
  };
  for (const auto& c : cases) {
    auto s = stamp_from_standard_time(c.year, c.month, c.day, c.hour, c.minute);
    EXPECT_EQ(platform::us_daylight_time(s), c.daylight)
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
  }
}

TEST(Clock, LocalTimeAddsTheDaylightHour) {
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

TEST(Clock, CivilDaysRoundTrip) {
  for (std::int64_t d = -800000; d <= 800000; d += 997) {
    platform::Date c = platform::civil_from_days(d);
    EXPECT_EQ(platform::days_from_civil(c.year, c.month, c.day), d);
  }
  EXPECT_EQ(platform::days_from_civil(1970, 1, 1), 0);
  EXPECT_EQ(platform::days_from_civil(2000, 3, 1), 11017);
}

// The date that UTC plus the given hours shows at an instant.
platform::Date date_at(std::time_t t, int hours_east) {
  t += static_cast<std::time_t>(hours_east) * 3600;
  std::tm tm{};
  gmtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string text(const platform::Date& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// Today is the user's date, from the zone TZ names; the program's own stamps
// convert the same whatever that zone is.
TEST(Clock, TodayFollowsTheUsersZoneAndStampsDoNot) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  const std::int64_t stamp = stamp_from_standard_time(1994, 7, 4, 16, 0);
  // 26 hours apart: these two never share a date.
  for (int hours_east : {14, -12}) {
    const std::string tz = "QQQ" + std::to_string(-hours_east);  // POSIX counts hours west
    setenv("TZ", tz.c_str(), 1);
    tzset();
    const std::time_t before = std::time(nullptr);
    const platform::Date got = platform::today();
    const std::time_t after = std::time(nullptr);
    const std::string d = text(got);
    EXPECT_TRUE(d == text(date_at(before, hours_east)) || d == text(date_at(after, hours_east)))
        << tz << " gave " << d;
    const std::tm tm = local_time(stamp);
    EXPECT_EQ(tm.tm_hour, 17) << tz;
    EXPECT_EQ(tm.tm_isdst, 1) << tz;
  }
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace

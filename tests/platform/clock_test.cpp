#include "platform/clock.h"

#include <gtest/gtest.h>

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

}  // namespace

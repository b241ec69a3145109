#include "astro/time_scale.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using astro::date_from_day_number;
using astro::day_number_from_date;

struct CalendarCase {
  std::int16_t month;
  double day;
  std::int16_t year;
  double day_number;
};

// Both sides of 1582 October 15: the Julian 4th is followed by the Gregorian
// 15th without a gap of days.
constexpr CalendarCase CALENDAR[] = {
    {1, 1.0, 1994, 34333.5},     {1, 0.5, 1900, 0.0},         {12, 31.5, 1899, 0.0},
    {7, 15.25, 1994, 34528.75},  {10, 15.0, 1582, -115859.5}, {10, 4.0, 1582, -115860.5},
    {3, 1.0, 2100, 73108.5},     {2, 29.75, 2000, 36584.25},  {1, 1.5, -4713, -2415020.0},
};

TEST(TimeScale, DayNumberOfADate) {
  for (const CalendarCase& c : CALENDAR) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_DOUBLE_EQ(day_number_from_date(c.month, c.day, c.year), c.day_number);
  }
}

TEST(TimeScale, DateOfADayNumber) {
  for (const CalendarCase& c : CALENDAR) {
    if (c.month == 1 && c.day == 0.5) continue;  // 1900 January 0.5 is written 1899 December 31.5
    SCOPED_TRACE(c.day_number);
    std::int16_t month = 0, year = 0;
    double day = 0;
    date_from_day_number(c.day_number, month, day, year);
    EXPECT_EQ(month, c.month);
    EXPECT_NEAR(day, c.day, 1e-9);
    EXPECT_EQ(year, c.year);
  }
}

// Every day of a few centuries around the calendar change, at a time of day
// with a fraction, comes back as the same date.
TEST(TimeScale, DateRoundTripsAcrossTheCalendarChange) {
  const double first = day_number_from_date(1, 1.0, 1500);
  const double last = day_number_from_date(1, 1.0, 1700);
  for (double x = first; x < last; x += 1.0) {
    const double instant = x + 0.3;
    std::int16_t month = 0, year = 0;
    double day = 0;
    date_from_day_number(instant, month, day, year);
    ASSERT_NEAR(day_number_from_date(month, day, year), instant, 1e-8) << instant;
  }
}

TEST(TimeScale, NormalizeAngleRepeatsThePeriod) {
  struct Case {
    double value, period, expected;
  };
  const Case cases[] = {
      {-0.5, 24, 23.5}, {48.0, 24, 0.0}, {-24.0, 24, 0.0}, {24.0, 24, 0.0},
      {13.25, 24, 13.25}, {0.0, 24, 0.0}, {-1.0, astro::TWO_PI, astro::TWO_PI - 1.0},
  };
  for (const Case& c : cases) {
    double v = c.value;
    astro::normalize_angle(v, c.period);
    EXPECT_DOUBLE_EQ(v, c.expected) << c.value;
  }
}

TEST(TimeScale, DayStartAndHoursIntoDay) {
  EXPECT_DOUBLE_EQ(astro::day_start(34333.5), 34333.5);
  EXPECT_DOUBLE_EQ(astro::day_start(34333.4), 34332.5);
  EXPECT_DOUBLE_EQ(astro::day_start(-0.25), -0.5);
  EXPECT_NEAR(astro::hours_into_day(34334.0), 12.0, 1e-9);
  EXPECT_NEAR(astro::hours_into_day(-0.25), 6.0, 1e-9);
}

TEST(TimeScale, SiderealTime) {
  double gst = 0;
  astro::greenwich_sidereal_time(34333.5, 0.0, gst);
  EXPECT_NEAR(gst, 6.6943, 0.00005);
  astro::greenwich_sidereal_time(34333.5, 12.0, gst);
  EXPECT_NEAR(gst, 18.7271, 0.00005);
  // A day later the 0h sidereal time is about 3m57s later.
  astro::greenwich_sidereal_time(34334.5, 0.0, gst);
  EXPECT_NEAR(gst, 6.6943 + 0.0657, 0.0001);

  // Local sidereal time is the Greenwich one shifted by the longitude.
  double lst = 0;
  astro::local_sidereal_time(34334.0, -astro::radians(90.0), lst);
  EXPECT_NEAR(lst, 18.7271 - 6.0, 0.00005);
}

}  // namespace

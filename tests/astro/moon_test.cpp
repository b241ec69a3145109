/*
 * Checks the Moon's longitude, latitude and parallax, which moon_position hands back in radians
 * through its reference arguments. Fixed days pin exact figures, a new moon ties the result to
 * sun_position, and a two-year sweep checks the ranges.
 */
#include "astro/moon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/sun.h"
#include "astro/time_scale.h"

namespace {

constexpr double DEG = 180 / astro::PI;

TEST(Moon, PositionsOfJanuary1994) {
  struct Case {
    double day_number;
    double longitude_deg, longitude_tolerance;
    double latitude_deg;
    double parallax;
  };
  const Case cases[] = {
      {34333.5, 138.2687, 0.00005, -5.0152, 0.016964},
      {34344.0, 285.2163, 0.00005, 3.5062, 0.016801},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day_number);
    double longitude = 0, latitude = 0, parallax = 0;
    astro::moon_position(c.day_number, longitude, latitude, parallax);
    EXPECT_NEAR(longitude * DEG, c.longitude_deg, c.longitude_tolerance);
    EXPECT_NEAR(latitude * DEG, c.latitude_deg, 0.00005);
    EXPECT_NEAR(parallax, c.parallax, 0.0000005);
  }
  double longitude = 0, latitude = 0, parallax = 0;
  astro::moon_position(34333.5, longitude, latitude, parallax);
  EXPECT_NEAR(longitude, 2.413244, 0.0000005);
  EXPECT_NEAR(latitude, -0.087532, 0.0000005);
  // Radians times DEG times 60 gives minutes of arc: 0.016964 becomes 58.32.
  EXPECT_NEAR(parallax * DEG * 60, 58.32, 0.005);
}

TEST(Moon, NewMoonMeetsTheSun) {
  double longitude = 0, latitude = 0, parallax = 0, sun = 0, distance = 0;
  astro::moon_position(34344.4653, longitude, latitude, parallax);
  astro::sun_position(34344.4653, sun, distance);
  EXPECT_NEAR(longitude * DEG, 291.497, 0.0005);
  EXPECT_NEAR(sun * DEG, 291.513, 0.0005);
  // The two longitudes above differ by 0.016 degrees, so the bound leaves little room for either
  // to drift.
  EXPECT_LT(std::fabs(longitude - sun) * DEG, 0.02);
}

// Over two years, hour by hour in steps that sample every phase: the
// longitude stays in one turn, the latitude and the parallax in their ranges.
TEST(Moon, StaysInItsRanges) {
  // A step of 0.37 day is just under nine hours, so the samples also wander through the times of
  // day.
  for (double d = 34333.5; d < 34333.5 + 730; d += 0.37) {
    double longitude = 0, latitude = 0, parallax = 0;
    astro::moon_position(d, longitude, latitude, parallax);
    ASSERT_GE(longitude, 0.0) << d;
    // The upper bound is strict: a full turn has to come back as 0.
    ASSERT_LT(longitude, astro::TWO_PI) << d;
    ASSERT_LT(std::fabs(latitude) * DEG, 5.35) << d;
    ASSERT_GT(parallax, 0.0156) << d;
    ASSERT_LT(parallax, 0.0180) << d;
  }
}

}  // namespace

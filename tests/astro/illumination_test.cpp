#include "astro/illumination.h"

#include <gtest/gtest.h>

#include "astro/moon.h"

namespace {

TEST(Illumination, Elongation) {
  struct Case {
    double moon, sun, expected;
  };
  // Waxing east of the Sun, waning west of it, also across longitude 0.
  const Case cases[] = {
      {1.0, 0.5, 0.5}, {0.5, 1.0, -0.5}, {6.0, 0.5, -0.7832}, {0.2, 6.0, 0.4832},
  };
  for (const Case& c : cases) {
    double x = 0;
    astro::moon_elongation(c.moon, 0.0, c.sun, x);
    EXPECT_NEAR(x, c.expected, 0.00005) << c.moon << " " << c.sun;
  }
}

TEST(Illumination, PercentOverAMonth) {
  struct Case {
    double day_number, percent;
  };
  // At new and full moon the Moon's latitude keeps the figure off 0 and 100.
  const Case cases[] = {{34333.5, 78.77}, {34344.4653, 2.16}, {34360.0576, 97.43}};
  for (const Case& c : cases)
    EXPECT_NEAR(astro::moon_illumination_percent(c.day_number), c.percent, 0.005) << c.day_number;
}

TEST(Illumination, NearnessFromTheSinglePrecisionParallax) {
  double longitude = 0, latitude = 0, parallax = 0;
  astro::moon_position(34333.5, longitude, latitude, parallax);
  EXPECT_NEAR(astro::moon_nearness_of(static_cast<float>(parallax)), 0.5931, 0.00005);
}

}  // namespace

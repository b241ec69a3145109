/*
 * Checks the Sun's place, nutation, the obliquity and the Kepler solver against fixed figures,
 * with tolerances matched to the digits each figure carries. Results come back through reference
 * parameters, with angles in radians, and time goes in as a day number. The apparent place chains
 * the calls: longitude and nutation of one day feed the turn to right ascension and declination
 * for that same day.
 */
#include "astro/sun.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/time_scale.h"

namespace {

using astro::PI;

constexpr double DEG = 180 / PI;
// The count's zero is a noon, so a day number ending in .5 is a midnight.
constexpr double JAN_1_1994 = 34333.5;

TEST(Sun, PositionOnTheFirstOf1994) {
  double longitude = 0, distance = 0;
  astro::sun_position(JAN_1_1994, longitude, distance);
  EXPECT_NEAR(longitude * DEG, 280.3369, 0.00005);
  EXPECT_NEAR(longitude, 4.892802, 0.0000005);
  EXPECT_NEAR(distance, 0.98330, 0.000005);
}

TEST(Sun, LongitudeStaysInOneTurn) {
  // The walk covers more than two years, so the longitude passes 0 twice; a full turn has to come
  // back as 0, not as TWO_PI.
  for (double d = 34333.5; d < 34333.5 + 800; d += 7.3) {
    double longitude = 0, distance = 0;
    astro::sun_position(d, longitude, distance);
    ASSERT_GE(longitude, 0.0) << d;
    ASSERT_LT(longitude, astro::TWO_PI) << d;
    ASSERT_GT(distance, 0.983) << d;
    ASSERT_LT(distance, 1.017) << d;
  }
}

TEST(Sun, NutationAndObliquity) {
  double delta_epsilon = 0, delta_psi = 0, epsilon = 0;
  // The change in obliquity comes out first and the change in longitude second; swapped arguments
  // would still compile.
  astro::nutation(JAN_1_1994, delta_epsilon, delta_psi);
  EXPECT_NEAR(delta_psi * DEG * 3600, 15.87, 0.005);
  EXPECT_NEAR(delta_epsilon * DEG * 3600, -4.91, 0.005);
  astro::mean_obliquity(JAN_1_1994, epsilon);
  EXPECT_NEAR(epsilon * DEG, 23.44006, 0.000005);

  // Other day numbers give their own values: a century later the mean
  // obliquity is 46.85 arcseconds smaller.
  double later_epsilon = 0, later_psi = 0, later_obliquity = 0;
  astro::nutation(JAN_1_1994 + 3000, later_epsilon, later_psi);
  EXPECT_GT(std::fabs(later_psi - delta_psi), 1e-6);
  astro::mean_obliquity(JAN_1_1994 + 36525, later_obliquity);
  EXPECT_NEAR((epsilon - later_obliquity) * DEG * 3600, 46.85, 0.005);
}

TEST(Sun, ApparentEquatorialPlace) {
  double longitude = 0, distance = 0, delta_epsilon = 0, delta_psi = 0;
  astro::sun_position(JAN_1_1994, longitude, distance);
  astro::nutation(JAN_1_1994, delta_epsilon, delta_psi);
  double ra = 0, dec = 0;
  // The Sun's latitude is taken as 0, and nutation and aberration are applied to the longitude
  // before the turn.
  astro::ecliptic_to_equatorial(JAN_1_1994, longitude + delta_psi - astro::SUN_ABERRATION, 0.0,
                                ra, dec);
  EXPECT_NEAR(astro::hours_of_angle(ra), 18.7495, 0.00005);
  EXPECT_NEAR(dec * DEG, -23.0362, 0.00005);
}

// The quadrant of the right ascension follows the longitude's cosine, and
// the result is always within one turn.
TEST(Sun, RightAscensionQuadrants) {
  struct Case {
    double longitude_deg, min_ra_deg, max_ra_deg;
  };
  const Case cases[] = {{10, 0, 90}, {100, 90, 180}, {200, 180, 270}, {350, 270, 360}, {-10, 270, 360}};
  for (const Case& c : cases) {
    double ra = 0, dec = 0;
    astro::ecliptic_to_equatorial(JAN_1_1994, c.longitude_deg / DEG, 0.0, ra, dec);
    EXPECT_GT(ra * DEG, c.min_ra_deg) << c.longitude_deg;
    EXPECT_LT(ra * DEG, c.max_ra_deg) << c.longitude_deg;
  }
}

TEST(Sun, KeplerSolve) {
  double nu = 0, e = 0;
  // A circle: the reduced mean anomaly is both anomalies.
  astro::kepler_solve(7.0, 0.0, nu, e);
  EXPECT_DOUBLE_EQ(e, 7.0 - astro::TWO_PI);
  EXPECT_NEAR(nu, 7.0 - astro::TWO_PI, 1e-12);
  // Eccentric: Kepler's equation holds to the stopping tolerance.
  astro::kepler_solve(1.0, 0.2, nu, e);
  EXPECT_NEAR(e - 0.2 * std::sin(e), 1.0, 0.000001);
  // This relation holds for whatever e was returned, so its limit is far tighter than the one
  // above: e near 1.185 gives nu near 1.38.
  EXPECT_NEAR(std::tan(nu / 2), std::sqrt(1.2 / 0.8) * std::tan(e / 2), 1e-12);
}

}  // namespace

/*
 * Derives the Moon's illumination from its angle to the Sun, and its nearness from a linear scale
 * of the parallax.
 */
#include "astro/illumination.h"

#include <cmath>

#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/time_scale.h"

namespace astro {

void moon_elongation(double moon_longitude, double moon_latitude, double sun_longitude,
                     double& elongation) {
  const double lm = moon_longitude;
  const double ls = sun_longitude;
  elongation = std::acos(std::cos(moon_latitude) * std::cos(lm - ls));
  // acos gives no side, so the longitudes decide it; both must lie within one turn. A Moon at 6.0
  // with the Sun at 0.5 is past 0.5 + pi, so it counts as west.
  if (ls + PI < lm || (ls - PI < lm && lm < ls)) elongation = -elongation;
}

double moon_illumination_percent(double day_number) {
  double lm, bm, parallax, delta_epsilon, delta_psi;
  moon_position(day_number, lm, bm, parallax);
  nutation(day_number, delta_epsilon, delta_psi);
  lm += delta_psi;
  normalize_angle(lm, TWO_PI);
  // The Sun's longitude stays geometric here, without nutation or aberration.
  double ls, distance;
  sun_position(day_number, ls, distance);
  normalize_angle(ls, TWO_PI);
  double x;
  moon_elongation(lm, bm, ls, x);
  return std::fabs(x) / PI * 100;
}

float moon_nearness_of(float parallax) {
  // A parallax of 0.0179 gives 1; values outside the scale aren't clamped.
  return static_cast<float>((parallax - 0.0156) / 0.0023);
}

}  // namespace astro

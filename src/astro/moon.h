// The Moon's geocentric ecliptic longitude and latitude and its equatorial
// horizontal parallax, from a truncated trigonometric lunar theory.
#pragma once

namespace astro {

// Longitude (radians, [0, 2 pi), mean equinox of date: callers add the
// nutation in longitude), latitude and horizontal parallax (radians).
void moon_position(double day_number, double& longitude, double& latitude,
                   double& horizontal_parallax);

}  // namespace astro

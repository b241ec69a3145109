// The Sun's geometric ecliptic longitude and distance, nutation, the mean
// obliquity of the ecliptic and the conversion of ecliptic coordinates to
// right ascension and declination.
#pragma once

namespace astro {

// The aberration of the Sun's longitude, 20.4 arcseconds, in radians.
constexpr double SUN_ABERRATION = 9.890199094634533e-05;

// Solves Kepler's equation for a mean anomaly in radians; gives the true and
// the eccentric anomaly.
void kepler_solve(double mean_anomaly, double eccentricity, double& true_anomaly,
                  double& eccentric_anomaly);

// Geometric longitude (radians, [0, 2 pi), neither nutation nor aberration)
// and distance (AU) of the Sun at a day number.
void sun_position(double day_number, double& longitude, double& distance);

// Nutation in obliquity and in longitude, radians.
void nutation(double day_number, double& delta_epsilon, double& delta_psi);

// Mean obliquity of the ecliptic, radians.
void mean_obliquity(double day_number, double& epsilon);

// The true obliquity: the mean obliquity of the day number plus the nutation
// in obliquity the caller has already computed for it.
double true_obliquity(double day_number, double delta_epsilon);

// Ecliptic longitude and latitude to right ascension ([0, 2 pi)) and
// declination, with the true obliquity of the day number.
void ecliptic_to_equatorial(double day_number, double longitude, double latitude,
                            double& right_ascension, double& declination);
// The same with a true obliquity already at hand: the rise and set search
// has the day number's nutation anyway, and computing it once pays.
void equatorial_from_ecliptic(double obliquity, double longitude, double latitude,
                              double& right_ascension, double& declination);

}  // namespace astro

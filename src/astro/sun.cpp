/*
 * Computes the Sun's place, the nutation and the obliquity from short series in Julian centuries
 * of 36525 days, and rotates ecliptic places into equatorial ones. sun_position takes the elliptic
 * motion from kepler_solve and adds small periodic corrections. For an apparent place the caller
 * adds the nutation in longitude itself, passes the nutation in obliquity through true_obliquity,
 * and hands both results to equatorial_from_ecliptic. Results go out through reference parameters
 * or return values, and the functions keep no state between calls.
 */
#include "astro/sun.h"

#include <array>
#include <cmath>

#include "astro/series.h"
#include "astro/time_scale.h"

namespace astro {

// Newton's method on ea - e * sin(ea) = m, started at the mean anomaly. The eccentricity must be
// below 1: that keeps the divisor 1 - e * cos(ea) positive and the square root defined.
void kepler_solve(double mean_anomaly, double eccentricity, double& true_anomaly,
                  double& eccentric_anomaly) {
  const double e = eccentricity;
  // The cast cuts toward zero, so m keeps its sign and lies within one turn either way.
  double m = mean_anomaly - TWO_PI * static_cast<double>(static_cast<long long>(mean_anomaly / TWO_PI));
  double ea = m;
  for (;;) {
    double d = ea - e * std::sin(ea) - m;
    // The tolerance is in radians, about 0.2 arcseconds.
    if (std::fabs(d) < 0.000001) break;
    ea -= d / (1 - e * std::cos(ea));
  }
  // The half-angle form gives a value between -pi and pi, which may differ from the mean anomaly
  // by a whole turn; sun_position removes that when it normalizes the longitude.
  true_anomaly = 2 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(ea / 2));
  eccentric_anomaly = ea;
}

void sun_position(double day_number, double& longitude, double& distance) {
  const double t = day_number / 36525;
  const double t2 = t * t;
  // Rates are in turns per century, and whole turns are dropped before scaling to degrees. At t =
  // 0.5 the Sun has made 50.00106795 turns, which leaves about 0.384 degrees.
  double l = 279.69668 + 0.0003025 * t2 + 360 * frac(100.0021359 * t);
  double m = 358.47583 - (0.00015 + 0.0000033 * t) * t2 + 360 * frac(99.99736042 * t);
  double e = 0.016751 - 0.0000418 * t - 0.000000126 * t2;
  double nu, ea;
  kepler_solve(radians(m), e, nu, ea);

  // Perturbations by Venus, Jupiter, the Moon and an inequality of long period.
  double a1 = radians(153.23 + 360 * frac(62.55209472 * t));
  double b1 = radians(216.57 + 360 * frac(125.1041894 * t));
  double c1 = radians(312.69 + 360 * frac(91.56766028 * t));
  double d1 = radians(350.74 - 0.00144 * t2 + 360 * frac(1236.853095 * t));
  double e1 = radians(231.19 + 20.2 * t);
  double h1 = radians(353.4 + 360 * frac(183.1353208 * t));
  // dl is in degrees and joins the longitude before conversion; dr is in AU.
  double dl = 0.00134 * std::cos(a1) + 0.00154 * std::cos(b1) + 0.002 * std::cos(c1) +
              0.00179 * std::sin(d1) + 0.00178 * std::sin(e1);
  double dr = 0.00000543 * std::sin(a1) + 0.00001575 * std::sin(b1) + 0.00001627 * std::sin(c1) +
              0.00003076 * std::cos(d1) + 0.00000927 * std::sin(h1);

  // l - m is the direction of perihelion, and the true anomaly is counted from there.
  longitude = radians(l - m + dl) + nu;
  normalize_angle(longitude, TWO_PI);
  distance = 1.0000002 * (1 - e * std::cos(ea)) + dr;
}

namespace {

// One nutation term: multipliers of Ls, Lm, Ms, Mm and N in the argument, and
// the coefficient (arcseconds) with its rate per Julian century.
struct NutationTerm {
  int ls, lm, ms, mm, n;
  double coefficient, rate;
};

// Longitude: sine terms; obliquity: cosine terms; summed in this order.
constexpr std::array<NutationTerm, 13> NUTATION_LONGITUDE{{
    {0, 0, 0, 0, 1, -17.2327, -0.01737},
    {2, 0, 0, 0, 0, -1.2729, -0.00013},
    {0, 0, 0, 0, 2, 0.2088, 0},
    {0, 2, 0, 0, 0, -0.2037, 0},
    {0, 0, 1, 0, 0, 0.1261, -0.00031},
    {0, 0, 0, 1, 0, 0.0675, 0},
    {2, 0, 1, 0, 0, -0.0497, 0.00012},
    {0, 2, 0, 0, -1, -0.0342, 0},
    {0, 2, 0, 1, 0, -0.0261, 0},
    {2, 0, -1, 0, 0, 0.0214, 0},
    {2, -2, 0, 1, 0, -0.0149, 0},
    {2, 0, 0, 0, -1, 0.0124, 0},
    {0, 2, 0, -1, 0, 0.0114, 0},
}};

constexpr std::array<NutationTerm, 9> NUTATION_OBLIQUITY{{
    {0, 0, 0, 0, 1, 9.21, 0.00091},
    {2, 0, 0, 0, 0, 0.5522, -0.00029},
    {0, 0, 0, 0, 2, -0.0904, 0},
    {0, 2, 0, 0, 0, 0.0884, 0},
    {2, 0, 1, 0, 0, 0.0216, 0},
    {0, 2, 0, 0, -1, 0.0183, 0},
    {0, 2, 0, 1, 0, 0.0113, 0},
    {2, 0, -1, 0, 0, -0.0093, 0},
    {2, 0, 0, 0, -1, -0.0066, 0},
}};

}  // namespace

void nutation(double day_number, double& delta_epsilon, double& delta_psi) {
  const double t = day_number / 36525;
  const double t2 = t * t;
  const double ls = radians(279.697 + 0.000303 * t2 + 360 * frac(100.0021358 * t));
  const double lm = radians(270.434 - 0.001133 * t2 + 360 * frac(1336.855231 * t));
  const double ms = radians(358.476 - 0.00015 * t2 + 360 * frac(99.99736056 * t));
  const double mm = radians(296.105 + 0.009192 * t2 + 360 * frac(1325.552359 * t));
  // This angle runs backwards, one turn in about 18.6 years, hence the minus sign.
  const double n = radians(259.183 + 0.002078 * t2 - 360 * frac(5.372616667 * t));
  auto argument = [&](const NutationTerm& term) {
    // The multipliers build the angle: {0, 2, 0, 0, -1} stands for 2 * lm - n.
    return term.ls * ls + term.lm * lm + term.ms * ms + term.mm * mm + term.n * n;
  };
  double psi = 0.0;
  for (const NutationTerm& term : NUTATION_LONGITUDE)
    psi += (term.coefficient + term.rate * t) * std::sin(argument(term));
  double eps = 0.0;
  for (const NutationTerm& term : NUTATION_OBLIQUITY)
    eps += (term.coefficient + term.rate * t) * std::cos(argument(term));
  // The sums are in arcseconds, so they are divided by 3600 to give degrees before the conversion
  // to radians.
  delta_epsilon = radians(eps / 3600);
  delta_psi = radians(psi / 3600);
}

void mean_obliquity(double day_number, double& epsilon) {
  const double t = day_number / 36525;
  // The bracket is a decrease in arcseconds. At t = 1 it is about 46.849, which brings 23.45229
  // degrees down to about 23.43928.
  epsilon = radians(23.45229444 - ((-0.00181 * t + 0.0059) * t + 46.845) * t / 3600);
}

double true_obliquity(double day_number, double delta_epsilon) {
  double eps0;
  mean_obliquity(day_number, eps0);
  return eps0 + delta_epsilon;
}

// The nutation is computed here for the obliquity alone. delta_psi is not applied, so a caller who
// wants it in the longitude must add it first.
void ecliptic_to_equatorial(double day_number, double longitude, double latitude,
                            double& right_ascension, double& declination) {
  double delta_epsilon, delta_psi;
  nutation(day_number, delta_epsilon, delta_psi);
  equatorial_from_ecliptic(true_obliquity(day_number, delta_epsilon), longitude, latitude,
                           right_ascension, declination);
}

void equatorial_from_ecliptic(double obliquity, double longitude, double latitude,
                              double& right_ascension, double& declination) {
  const double sin_obliquity = std::sin(obliquity);
  const double cos_obliquity = std::cos(obliquity);
  const double sb = std::sin(latitude);
  double cb = std::cos(latitude);
  // At an ecliptic pole the cosine vanishes; the tiny substitute keeps the division for tb finite.
  if (std::fabs(cb) < 1e-20) cb = 1e-20;
  const double tb = sb / cb;
  const double sl = std::sin(longitude);
  const double cl = std::cos(longitude);
  declination = std::asin(sb * cos_obliquity + cb * sin_obliquity * sl);
  // A longitude of exactly +-90 degrees has a zero cosine: its right
  // ascension is then 90 or 270 degrees, on the side the numerator points to.
  if (cl == 0.0) {
    right_ascension = (sl * cos_obliquity - tb * sin_obliquity) >= 0 ? PI / 2 : 3 * PI / 2;
  } else {
    right_ascension = std::atan((sl * cos_obliquity - tb * sin_obliquity) / cl);
    // atan covers only the half circle where the cosine is positive. Longitude 180 degrees at
    // latitude 0 gives an arctangent near 0, and the added half turn makes it 12 hours.
    if (cl < 0) right_ascension += PI;
  }
  normalize_angle(right_ascension, TWO_PI);
}

}  // namespace astro

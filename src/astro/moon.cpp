/*
 * Turns a day number into the Moon's longitude, latitude and horizontal parallax by summing tables
 * of periodic terms. moon_position first builds the mean angles in degrees, adds long-period
 * corrections to them, and converts them to radians in one Arguments record. sum_series then runs
 * over the three tables with that same record, with a sine for longitude and latitude and a cosine
 * for parallax. The corrections must be in place before the record is filled, because the series
 * read only the record. Nothing is kept between calls.
 */
#include "astro/moon.h"

#include <array>
#include <cmath>

#include "astro/series.h"
#include "astro/time_scale.h"

namespace astro {
namespace {

// One row of a lunar series: the multipliers of D, M, M' and F in the
// argument, the power of the eccentricity factor E (0, 1 or 2) and the
// coefficient in degrees.
struct MoonTerm {
  int d, m, mp, f;
  // In the three tables below this equals the absolute value of m, so a term free of M is not
  // scaled by E. A new row has to keep the two in step.
  int e_power;
  double coefficient;
};

// Longitude: sine terms.
constexpr std::array<MoonTerm, 50> MOON_LONGITUDE{{
    {0, 0, 1, 0, 0, 6.28875},
    {2, 0, -1, 0, 0, 1.27402},
    {2, 0, 0, 0, 0, 0.658309},
    {0, 0, 2, 0, 0, 0.213616},
    {0, 1, 0, 0, 1, -0.185596},
    {0, 0, 0, 2, 0, -0.114336},
    {2, 0, -2, 0, 0, 0.058793},
    {2, -1, -1, 0, 1, 0.057212},
    {2, 0, 1, 0, 0, 0.05332},
    {2, -1, 0, 0, 1, 0.045874},
    {0, -1, 1, 0, 1, 0.041024},
    {0, 1, 1, 0, 1, -0.030465},
    {1, 0, 0, 0, 0, -0.034718},
    {2, 0, 0, -2, 0, 0.015326},
    {0, 0, 1, 2, 0, -0.012528},
    {0, 0, -1, 2, 0, -0.01098},
    {4, 0, -1, 0, 0, 0.010674},
    {0, 0, 3, 0, 0, 0.010034},
    {4, 0, -2, 0, 0, 0.008548},
    {2, 1, -1, 0, 1, -0.00791},
    {2, 1, 0, 0, 1, -0.006783},
    {1, 1, 0, 0, 1, 0.005},
    {-1, 0, 1, 0, 0, 0.005162},
    {4, 0, 0, 0, 0, 0.003862},
    {2, -1, 1, 0, 1, 0.004049},
    {2, 0, 2, 0, 0, 0.003996},
    {2, 0, -3, 0, 0, 0.003665},
    {0, -1, 2, 0, 1, 0.002695},
    {-2, 0, 1, -2, 0, 0.002602},
    {2, -1, -2, 0, 1, 0.002396},
    {1, 0, 1, 0, 0, -0.002349},
    {2, -2, 0, 0, 2, 0.002249},
    {0, 1, 2, 0, 1, -0.002125},
    {0, 2, 0, 0, 2, -0.002079},
    {2, -2, -1, 0, 2, 0.002059},
    {2, 0, 1, -2, 0, -0.001773},
    {2, 0, 0, 2, 0, -0.001595},
    {4, -1, -1, 0, 1, 0.00122},
    {0, 0, 2, 2, 0, -0.00111},
    {-3, 0, 1, 0, 0, 0.000892},
    {2, 1, 1, 0, 1, -0.000811},
    {4, -1, -2, 0, 1, 0.000761},
    {-2, -2, 1, 0, 2, 0.000704},
    {2, 1, -2, 0, 1, 0.000693},
    {2, -1, 0, -2, 1, 0.000598},
    {4, 0, 1, 0, 0, 0.00055},
    {0, 0, 4, 0, 0, 0.000538},
    {4, -1, 0, 0, 1, 0.000521},
    {-1, 0, 2, 0, 0, 0.000486},
    {0, -2, 1, 0, 2, 0.000717},
}};

// Latitude: sine terms.
constexpr std::array<MoonTerm, 45> MOON_LATITUDE{{
    {0, 0, 0, 1, 0, 5.12819},
    {0, 0, 1, 1, 0, 0.280606},
    {0, 0, 1, -1, 0, 0.277693},
    {2, 0, 0, -1, 0, 0.173238},
    {2, 0, -1, 1, 0, 0.055413},
    {2, 0, -1, -1, 0, 0.046272},
    {2, 0, 0, 1, 0, 0.032573},
    {0, 0, 2, 1, 0, 0.017198},
    {2, 0, 1, -1, 0, 0.009267},
    {0, 0, 2, -1, 0, 0.008823},
    {2, -1, 0, -1, 1, 0.008247},
    {2, 0, -2, -1, 0, 0.004323},
    {2, 0, 1, 1, 0, 0.0042},
    {-2, -1, 0, 1, 1, 0.003372},
    {2, -1, -1, 1, 1, 0.002472},
    {2, -1, 0, 1, 1, 0.002222},
    {2, -1, -1, -1, 1, 0.002072},
    {0, -1, 1, 1, 1, 0.001877},
    {4, 0, -1, -1, 0, 0.001828},
    {0, 1, 0, 1, 1, -0.001803},
    {0, 0, 0, 3, 0, -0.00175},
    {0, -1, 1, -1, 1, 0.00157},
    {1, 0, 0, 1, 0, -0.001487},
    {0, 1, 1, 1, 1, -0.001481},
    {0, -1, -1, 1, 1, 0.001417},
    {0, -1, 0, 1, 1, 0.00135},
    {-1, 0, 0, 1, 0, 0.00133},
    {0, 0, 3, 1, 0, 0.001106},
    {4, 0, 0, -1, 0, 0.00102},
    {4, 0, -1, 1, 0, 0.000833},
    {0, 0, 1, -3, 0, 0.000781},
    {4, 0, -2, 1, 0, 0.00067},
    {2, 0, 0, -3, 0, 0.000606},
    {2, 0, 2, -1, 0, 0.000597},
    {2, -1, 1, -1, 1, 0.000492},
    {-2, 0, 2, -1, 0, 0.00045},
    {0, 0, 3, -1, 0, 0.000439},
    {2, 0, 2, 1, 0, 0.000423},
    {2, 0, -3, -1, 0, 0.000422},
    {2, 1, -1, 1, 1, -0.000367},
    {2, 1, 0, 1, 1, -0.000353},
    {4, 0, 0, 1, 0, 0.000331},
    {2, -1, 1, 1, 1, 0.000317},
    {2, -2, 0, -1, 2, 0.000306},
    {0, 0, 1, 3, 0, -0.000283},
}};

// Parallax: cosine terms, added to a constant 0.950724.
constexpr std::array<MoonTerm, 30> MOON_PARALLAX{{
    {0, 0, 1, 0, 0, 0.051818},
    {2, 0, -1, 0, 0, 0.009531},
    {2, 0, 0, 0, 0, 0.007843},
    {0, 0, 2, 0, 0, 0.002824},
    {2, 0, 1, 0, 0, 0.000857},
    {2, -1, 0, 0, 1, 0.000533},
    {2, -1, -1, 0, 1, 0.000401},
    {0, -1, 1, 0, 1, 0.00032},
    {1, 0, 0, 0, 0, -0.000271},
    {0, 1, 1, 0, 1, -0.000264},
    {0, 0, -1, 2, 0, -0.000198},
    {0, 0, 3, 0, 0, 0.000173},
    {4, 0, -1, 0, 0, 0.000167},
    {0, 1, 0, 0, 1, -0.000111},
    {4, 0, -2, 0, 0, 0.000103},
    {-2, 0, 2, 0, 0, -0.000084},
    {2, 1, 0, 0, 1, -0.000083},
    {2, 0, 2, 0, 0, 0.000079},
    {4, 0, 0, 0, 0, 0.000072},
    {2, -1, 1, 0, 1, 0.000064},
    {2, 1, -1, 0, 1, -0.000063},
    {1, 1, 0, 0, 1, 0.000041},
    {0, -1, 2, 0, 1, 0.000035},
    {-2, 0, 3, 0, 0, -0.000033},
    {1, 0, 1, 0, 0, -0.00003},
    {-2, 0, 0, 2, 0, -0.000029},
    {0, 1, 2, 0, 1, -0.000029},
    {2, -2, 0, 0, 2, 0.000026},
    {-2, 0, 1, 2, 0, -0.000023},
    {4, -1, -1, 0, 1, 0.000019},
}};

struct Arguments {
  // These may lie outside one turn, since they are only used inside sines and cosines.
  double d, m, mp, f;  // radians
  double e, e2;
};

// Summed in table order: that order reproduces the figures to the last digit.
template <std::size_t N, typename Trig>
double sum_series(const std::array<MoonTerm, N>& table, const Arguments& a, Trig trig,
                  double sum = 0.0) {
  for (const MoonTerm& term : table) {
    // The row {2, -1, -1, 0, 1, 0.057212} gives the argument 2D - M - M' and is scaled once by E.
    // With E = 0.997497 its amplitude becomes 0.057069 degrees. An e_power other than 0 or 1 takes
    // the square of E.
    double argument = term.d * a.d + term.m * a.m + term.mp * a.mp + term.f * a.f;
    double factor = term.e_power == 0 ? 1.0 : term.e_power == 1 ? a.e : a.e2;
    sum += factor * term.coefficient * trig(argument);
  }
  return sum;
}

}  // namespace

void moon_position(double day_number, double& longitude, double& latitude,
                   double& horizontal_parallax) {
  const double d = day_number;
  // Julian centuries of 36525 days from day number 0, negative before it.
  const double t = d / 36525;
  const double t2 = t * t;

  // Degrees travelled since day 0, with whole turns dropped before the multiplication so that
  // large day numbers keep their precision. Each divisor is a period in days: for d = 30, 30 /
  // 27.32158213 = 1.098033, and the fraction 0.098033 gives 35.29 degrees. Before day 0 the
  // results are zero or negative.
  const double m1 = 360 * frac(d / 27.32158213);
  const double m2 = 360 * frac(d / 365.2596407);
  const double m3 = 360 * frac(d / 27.55455094);
  const double m4 = 360 * frac(d / 29.53058868);
  const double m5 = 360 * frac(d / 27.21222039);
  const double m6 = 360 * frac(d / 6798.363307);

  // Each angle is its value at day 0, plus the motion since then, plus a slow drift in t squared
  // and t cubed. At d = 0 lp is exactly 270.434164. For n the motion is subtracted, as that angle
  // runs backwards.
  double lp = 270.434164 + m1 - (0.001133 - 0.0000019 * t) * t2;
  double ms = 358.475833 + m2 - (0.00015 + 0.0000033 * t) * t2;
  double mp = 296.104608 + m3 + (0.009192 + 0.0000144 * t) * t2;
  double de = 350.737486 + m4 - (0.001436 - 0.0000019 * t) * t2;
  double f = 11.250889 + m5 - (0.003211 + 0.0000003 * t) * t2;
  double n = 259.183275 - m6 + (0.002078 + 0.0000022 * t) * t2;

  // Long-period corrections.
  const double a = std::sin(radians(51.2 + 20.2 * t));
  // n itself is never corrected: sn, w and the latitude factor further down all use this mean
  // value.
  const double sn = std::sin(radians(n));
  const double b = 0.003964 * std::sin(radians(346.56 + (132.87 - 0.0091731 * t) * t));
  const double w = radians(n + 275.05 - 2.3 * t);
  const double s = std::sin(w);
  // The amplitudes are in degrees, like the angles they adjust. b enters lp, mp, f and de with the
  // same weight, but not ms.
  lp = lp + 0.000233 * a + b + 0.001964 * sn;
  ms = ms - 0.001778 * a;
  mp = mp + 0.000817 * a + b + 0.002541 * sn;
  f = f + b - 0.024691 * sn - 0.004328 * s;
  de = de + 0.002011 * a + b + 0.001964 * sn;

  // E is exactly 1 at day 0 and falls slowly, to about 0.9975 after one century.
  const double e = 1 - (0.002495 + 0.00000752 * t) * t;
  const Arguments args{radians(de), radians(ms), radians(mp), radians(f), e, e * e};
  const double n_rad = radians(n);
  auto sine = [](double x) { return std::sin(x); };
  auto cosine = [](double x) { return std::cos(x); };

  // The series yields degrees, so it is converted before being added to the mean longitude. Only
  // this result is reduced to one turn; lp is at most a few turns out, so the reduction loop stays
  // short.
  longitude = radians(lp) + sum_series(MOON_LONGITUDE, args, sine) * PI / 180;
  normalize_angle(longitude, TWO_PI);
  // The closing factor stays within about 0.00054 of 1 and scales the whole series, which is why
  // it is applied after the sum and not as a further term.
  latitude = sum_series(MOON_LATITUDE, args, sine) * PI / 180 *
             (1 - 0.0004664 * std::cos(n_rad) - 0.0000754 * std::cos(w));
  // The constant is passed as the starting value, so it is the first number in the sum; adding it
  // afterwards could change the last digits.
  horizontal_parallax = sum_series(MOON_PARALLAX, args, cosine, 0.950724) * PI / 180;
}

}  // namespace astro

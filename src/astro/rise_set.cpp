/*
 * Finds when the Sun or the Moon crosses the horizon by successive approximation. The body's place
 * at local noon gives sidereal times of rising and setting; refine_event_time turns one of them
 * into solar hours from noon, computes the place again at that instant and repeats.
 * body_events_for_day runs this for the rising and then the setting through one EventSearch
 * record, so the setting starts from the sidereal times that the last rising round left there.
 */
#include "astro/rise_set.h"

#include <algorithm>
#include <cmath>

#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/time_scale.h"

namespace astro {

namespace {

// Solar hours per sidereal hour, and one sidereal day in solar hours.
constexpr double SOLAR_PER_SIDEREAL = 0.9972695677;
constexpr double SIDEREAL_DAY_HOURS = 23.9344696248;
constexpr double CONVERGED_HOURS = 0.004166666666666667;  // 15 seconds
// The count starts at 1, so an event gets at most five rounds; a count that has reached 6 is the
// mark for no convergence.
constexpr std::int16_t MAX_ROUNDS = 6;
// A Sun event this close to midnight (24 hours less one sidereal day) may
// belong to the neighbouring day.
constexpr double DAY_EDGE = 0.0655303752;

}  // namespace

// The depression enters twice: k * x shifts the declination before the hour angle is taken, and k
// * sin(psi) widens the angle afterwards. On the equator x and q are 0, so h is 90 degrees plus k:
// with 50 arcminutes, 6h 3m 20s.
void rise_set_sidereal_times(double alpha, double delta, double phi, double k, double& lst_rise,
                             double& lst_set, std::int16_t& status) {
  const double sin_phi = std::sin(phi);
  const double cos_phi = std::cos(phi);
  const double cd = std::cos(delta);
  if (std::fabs(cd) < 1e-10) {
    status = STATUS_UNDEFINED;
    return;
  }
  // Near the poles the ratio can pass 1, where acos has no value: latitude 70 and declination 23
  // give about 1.02, held to 1.
  const double x = std::clamp(sin_phi / cd, -1.0, 1.0);
  if (std::fabs(cos_phi) < 1e-10) {
    // At a pole the body's altitude is its declination (north) or minus it
    // (south) all day long: it is up or down the whole day.
    status = sin_phi * std::tan(k * x + delta) >= 0 ? STATUS_NEVER_SETS : STATUS_NEVER_RISES;
    return;
  }
  const double psi = std::acos(x);
  const double y = k * std::sin(psi);
  const double q = -sin_phi * std::tan(k * x + delta) / cos_phi;
  // q is the cosine of an hour angle, so outside [-1, 1] there is no crossing. Latitude 70 north
  // with a shifted declination of 23 degrees gives about -1.17: the body stays up.
  if (q < -1) {
    status = STATUS_NEVER_SETS;
    return;
  }
  if (q > 1) {
    status = STATUS_NEVER_RISES;
    return;
  }
  status = RISES_AND_SETS;
  const double h = std::acos(q) + y;
  lst_rise = hours_of_angle(alpha - h) + 24;
  lst_set = hours_of_angle(alpha + h);
  normalize_angle(lst_rise, 24.0);
  normalize_angle(lst_set, 24.0);
}

void sun_rise_set_inputs(EventSearch& s, double t, double depression) {
  double longitude, distance, delta_epsilon, delta_psi;
  sun_position(t, longitude, distance);
  nutation(t, delta_epsilon, delta_psi);
  const double apparent = longitude + delta_psi - SUN_ABERRATION;
  double alpha, delta;
  equatorial_from_ecliptic(true_obliquity(t, delta_epsilon), apparent, 0.0, alpha, delta);
  rise_set_sidereal_times(alpha, delta, s.observer_latitude, depression, s.lst_rise, s.lst_set,
                          s.status);
}

void moon_rise_set_inputs(EventSearch& s, double t, double depression) {
  double longitude, latitude, parallax, delta_epsilon, delta_psi;
  moon_position(t, longitude, latitude, parallax);
  nutation(t, delta_epsilon, delta_psi);
  longitude += delta_psi;
  double alpha, delta;
  equatorial_from_ecliptic(true_obliquity(t, delta_epsilon), longitude, latitude, alpha, delta);
  const double k = MOON_RADIUS_RATIO * std::sin(parallax) - parallax + depression;
  s.moon_parallax = static_cast<float>(parallax);
  rise_set_sidereal_times(alpha, delta, s.observer_latitude, k, s.lst_rise, s.lst_set, s.status);
}

void body_position_for_time(EventSearch& s, double t) {
  if (s.body == Body::Sun)
    sun_rise_set_inputs(s, t, HORIZON_DEPRESSION);
  else
    moon_rise_set_inputs(s, t, HORIZON_DEPRESSION);
}

bool check_rise_set_status(EventSearch& s) {
  // STATUS_UNDEFINED has no flag of its own and comes out as NEVER_SETS.
  if (s.status == RISES_AND_SETS) return false;
  s.flags = s.status == STATUS_NEVER_RISES ? NEVER_RISES : NEVER_SETS;
  return true;
}

namespace {
bool go_on(const Progress& progress) { return !progress || progress(); }
}  // namespace

bool refine_event_time(EventSearch& s, bool rising, double lst_noon, double noon,
                       const Progress& progress) {
  // Farther off than an offset can be, so the first round never counts as converged.
  double previous = 1000.0;
  s.iteration = 1;
  while (s.iteration < MAX_ROUNDS) {
    if (!go_on(progress)) return false;
    const double target = rising ? s.lst_rise : s.lst_set;
    // The wrap below picks the event nearest noon. A target of 2h with 20h at noon gives -17.95
    // solar hours, then +5.98, so about 17:59 on the clock.
    s.offset = (target - lst_noon) * SOLAR_PER_SIDEREAL;
    if (s.offset > 12)
      s.offset -= SIDEREAL_DAY_HOURS;
    else if (s.offset < -12)
      s.offset += SIDEREAL_DAY_HOURS;
    // The place computed at this offset only decides convergence: the offset
    // returned is the one that came from the previous round's place.
    body_position_for_time(s, noon + s.offset / 24);
    if (!go_on(progress)) return false;
    if (check_rise_set_status(s)) return true;
    if (std::fabs(s.offset - previous) < CONVERGED_HOURS) return true;
    previous = s.offset;
    ++s.iteration;
  }
  // True only means that progress did not stop the search; the caller has to test iteration for
  // convergence.
  return true;
}

bool body_events_for_day(EventSearch& s, const Progress& progress) {
  s.flags = 0;
  // Shifts to local time, cuts to local midnight, then steps to local noon in UT. With zone_hours
  // 5, an instant at 3h UT belongs to the previous local day, whose noon is 17h UT.
  const double noon = day_start(s.reference_day - s.zone_hours / 24) + (12 + s.zone_hours) / 24;
  double lst_noon;
  local_sidereal_time(noon, s.east_longitude, lst_noon);
  body_position_for_time(s, noon);
  if (check_rise_set_status(s)) return true;

  auto inside_day = [](double hours) { return DAY_EDGE < hours && hours < SIDEREAL_DAY_HOURS; };

  if (!refine_event_time(s, true, lst_noon, noon, progress)) return false;
  if (s.iteration == MAX_ROUNDS) {
    // No time is written here, so rise_time still holds an older value and the flag must be
    // checked before it is read.
    s.flags |= RISE_NOT_CONVERGED;
  } else {
    s.rise_time = 12 + s.offset;
    if (s.body == Body::Sun && !inside_day(s.rise_time)) s.flags |= RISE_OUTSIDE_DAY;
  }

  if (!refine_event_time(s, false, lst_noon, noon, progress)) return false;
  if (s.iteration == MAX_ROUNDS) {
    s.flags |= SET_NOT_CONVERGED;
  } else {
    s.set_time = 12 + s.offset;
    if (s.body == Body::Sun && !inside_day(s.set_time)) s.flags |= SET_OUTSIDE_DAY;
  }
  return true;
}

}  // namespace astro

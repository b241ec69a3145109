// The rise and set search: for the Sun or the Moon and one civil day at the
// observer's place, the local clock times of rising and setting. It computes
// the sidereal times at which the body's place puts it on the horizon, turns
// them into solar hours from local noon, recomputes the place at that instant
// and repeats until the time moves by less than 15 seconds.
#pragma once

#include <cstdint>
#include <functional>

namespace astro {

// Depression of the Sun's centre below the geometric horizon at rise and set
// (50 arcminutes: refraction and the semi-diameter).
constexpr double HORIZON_DEPRESSION = 0.01454441043328608;
// The Moon's semi-diameter as a multiple of the sine of its parallax.
constexpr double MOON_RADIUS_RATIO = 0.27249;

// Bits of EventSearch::flags.
enum EventFlags : std::uint16_t {
  RISE_NOT_CONVERGED = 0x1,
  RISE_OUTSIDE_DAY = 0x2,  // Sun only
  SET_NOT_CONVERGED = 0x4,
  SET_OUTSIDE_DAY = 0x8,  // Sun only
  NEVER_RISES = 0x40,
  NEVER_SETS = 0x100,  // also a degenerate place or declination
};

// Status of rise_set_sidereal_times.
enum RiseSetStatus : std::int16_t {
  RISES_AND_SETS = 0,
  STATUS_NEVER_RISES = 1,
  STATUS_NEVER_SETS = -1,
  STATUS_UNDEFINED = 2,
};

enum class Body { Sun, Moon };

// The record the search works on, owned by its caller: compute_day_events
// keeps one for the four days of a chart and does not reset it between days
// or bodies, so a day that writes no time keeps the last.
struct EventSearch {
  // Inputs, set before each body_events_for_day.
  double reference_day = 0.0;  // a day number inside the civil day to compute
  double zone_hours = 0.0;     // hours behind Greenwich, daylight time applied
  double observer_latitude = 0.0;  // radians, north positive
  double east_longitude = 0.0;     // radians, west negative
  Body body = Body::Sun;
  // Results.
  double rise_time = 0.0;  // local clock hours after local midnight
  double set_time = 0.0;
  std::uint16_t flags = 0;
  float moon_parallax = 0.0f;  // radians, from the last Moon evaluation
  // Working fields.
  double lst_rise = 0.0;  // hours in [0, 24)
  double lst_set = 0.0;
  std::int16_t status = 0;
  double offset = 0.0;  // hours from local noon of the event being refined
  std::int16_t iteration = 0;
};

// Called twice per refinement round, so that a "Working" sign can blink
// while the search runs; returning false breaks the search off at once. An
// empty one lets the search run to its end.
using Progress = std::function<bool()>;

// Local sidereal times of rising and setting (hours, [0, 24)) of a body at
// right ascension alpha and declination delta seen from latitude phi, with the
// body's centre depressed by k below the horizon. The times are written only
// when the status is RISES_AND_SETS.
void rise_set_sidereal_times(double alpha, double delta, double phi, double k, double& lst_rise,
                             double& lst_set, std::int16_t& status);

// The body's apparent place at day number t, stored as sidereal rise and set
// times and status in the record (the Moon also stores its parallax).
void sun_rise_set_inputs(EventSearch& search, double t, double depression);
void moon_rise_set_inputs(EventSearch& search, double t, double depression);
void body_position_for_time(EventSearch& search, double t);

// False while the status is RISES_AND_SETS; otherwise sets flags to
// NEVER_RISES or NEVER_SETS and says stop.
bool check_rise_set_status(EventSearch& search);

// Refines one event from local noon; leaves offset and iteration (6 when it
// did not converge) in the record. False when progress broke it off.
bool refine_event_time(EventSearch& search, bool rising, double lst_noon, double noon,
                       const Progress& progress = {});

// The whole civil day for the record's body: rise_time, set_time and flags.
// False when progress broke it off; the record is then half done.
bool body_events_for_day(EventSearch& search, const Progress& progress = {});

}  // namespace astro

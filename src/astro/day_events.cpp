#include "astro/day_events.h"

#include "astro/illumination.h"
#include "astro/time_scale.h"
#include "astro/calendar.h"

namespace astro {

double radians_of_coordinate(int value) {
  const int whole = value / 100;
  return (whole + (value / 100.0 - whole) / 0.6) * PI / 180;
}

bool found_rise(std::uint16_t flags) {
  return (flags & (NEVER_RISES | NEVER_SETS | RISE_NOT_CONVERGED)) == 0;
}

bool found_set(std::uint16_t flags) {
  return (flags & (NEVER_RISES | NEVER_SETS | SET_NOT_CONVERGED)) == 0;
}

std::int64_t first_day_stamp_of(const EventRequest& request) {
  return stamp_from_standard_time(request.clock, request.year, request.month + 1, request.day - 1, 16);
}

EventDays compute_day_events(const EventRequest& request, std::int64_t first_day_stamp) {
  return *compute_day_events(request, first_day_stamp, Progress{});
}

std::optional<EventDays> compute_day_events(const EventRequest& request,
                                            std::int64_t first_day_stamp,
                                            const Progress& progress) {
  EventSearch s;
  EventDays out;
  std::int64_t stamp = first_day_stamp;
  bool dst_applied = false;
  bool dst_ended = false;
  std::tm tm = local_time(request.clock, stamp);

  s.zone_hours = request.time_zone;
  s.east_longitude = -radians_of_coordinate(request.longitude);
  s.observer_latitude = radians_of_coordinate(request.latitude);
  const double first_reference_day =
      day_number_from_date(static_cast<std::int16_t>(request.month + 1), request.day,
                           static_cast<std::int16_t>(request.year)) -
      0.4;
  s.reference_day = first_reference_day;

  for (int i = 0; i < EVENT_DAYS; ++i) {
    if (request.clock.follows_zone()) {
      // A zone's clock: the offset in force at the day's stamp, whatever it
      // did the day before. The search finds local noon of the day that
      // holds reference_day less the zone: a clock 9.6 hours or more ahead of
      // Greenwich needs the reference a day earlier to find the same day.
      const ClockPeriod& p = period_at(request.clock, stamp);
      s.zone_hours = -p.offset_minutes / 60.0;
      s.reference_day = first_reference_day + i - (s.zone_hours <= -9.6 ? 1 : 0);
      out.daylight_time[i] = p.daylight_minutes != 0;
    } else {
      // Daylight time starts at most once and ends at most once per chart.
      if (tm.tm_isdst > 0 && !dst_applied && !dst_ended) {
        dst_applied = true;
        s.zone_hours -= 1;
      }
      if (dst_applied && tm.tm_isdst == 0 && !dst_ended) {
        dst_ended = true;
        s.zone_hours += 1;
      }
      out.daylight_time[i] = dst_applied && !dst_ended;
    }
    out.illumination[i] = static_cast<float>(moon_illumination_percent(s.reference_day));

    s.body = Body::Sun;
    if (!body_events_for_day(s, progress)) return std::nullopt;
    out.events[i].sunrise = s.flags == RISE_NOT_CONVERGED ? 0.0 : s.rise_time;
    out.events[i].sunset = s.flags == SET_NOT_CONVERGED ? 24.0 : s.set_time;
    out.search_flags[i].sun = s.flags;

    s.body = Body::Moon;
    if (!body_events_for_day(s, progress)) return std::nullopt;
    out.nearness[i] = moon_nearness_of(s.moon_parallax);
    out.events[i].moonrise = s.flags == RISE_NOT_CONVERGED ? 0.0 : s.rise_time;
    out.events[i].moonset = s.flags == SET_NOT_CONVERGED ? 24.0 : s.set_time;
    out.search_flags[i].moon = s.flags;

    stamp += 86400;
    tm = local_time(request.clock, stamp);
    s.reference_day += 1;
  }
  return out;
}

}  // namespace astro

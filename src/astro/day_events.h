// The engine's entry point: sunrise, sunset, moonrise and moonset, the Moon's
// illumination and its nearness for the four days of one chart.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "astro/calendar.h"
#include "astro/rise_set.h"

namespace astro {

// Day 0 is the day before the selected date, 1 the selected date, 2 and 3
// the days after it.
constexpr int EVENT_DAYS = 4;

// Local clock hours after local midnight, in the clock of that day (standard
// time, or daylight time where in force). A day without a rise keeps 0.0 and
// a day without a set 24.0.
struct DayEvents {
  double sunrise = 0.0;
  double sunset = 0.0;
  double moonrise = 0.0;
  double moonset = 0.0;
  bool operator==(const DayEvents&) const = default;
};

// The place and the date to compute. The chart fills it from its request
// (chart::event_request_of); quillfin-report from its options.
struct EventRequest {
  int year = 0;       // 1900 .. 2100
  int month = 0;      // 0 = January
  int day = 1;        // the selected date, day 1 of the chart
  int latitude = 0;   // degrees * 100 + minutes, north
  int longitude = 0;  // degrees * 100 + minutes, west positive
  int time_zone = 0;  // whole hours behind Greenwich (the program's own clock)
  // The clock the times are told in. The program's own (no periods) applies
  // the US daylight rule to time_zone; a zone's clock has its own offsets,
  // of any minutes, and time_zone is not used.
  LocalClock clock;
};

// The rise and set search's flags of each day (EventFlags of rise_set.h). A
// body that never rises or never sets that day (far north or south) leaves
// the times the search held before: these flags tell such days apart.
struct DaySearchFlags {
  std::uint16_t sun = 0;
  std::uint16_t moon = 0;
  bool operator==(const DaySearchFlags&) const = default;
};
// Whether a day's search found the rise, or the set, of a body: false on the
// day without moonrise (or moonset), and for a body that never rises or never
// sets that day.
bool found_rise(std::uint16_t flags);
bool found_set(std::uint16_t flags);

// What the engine finds for the four days of one chart.
struct EventDays {
  std::array<DayEvents, EVENT_DAYS> events{};
  std::array<float, EVENT_DAYS> illumination{};  // percent, 0 .. 100
  std::array<float, EVENT_DAYS> nearness{};      // about 0 (apogee) .. 1 (perigee)
  std::array<bool, EVENT_DAYS> daylight_time{};  // the day's times are in daylight time
  std::array<DaySearchFlags, EVENT_DAYS> search_flags{};
  bool operator==(const EventDays&) const = default;
};

// Computes the four days. first_day_stamp is a time stamp of the request's
// clock (astro/calendar.h) that falls within day 0; it only serves to ask
// whether daylight time is in effect (on a zone's clock: which offset), one
// day after the other. The chart passes 16:00 standard time of day 0. Cannot fail. A function of its arguments alone: calls on other
// threads at the same time do not disturb it.
EventDays compute_day_events(const EventRequest& request, std::int64_t first_day_stamp);
// The same, calling progress as the rise and set search goes; nothing when
// progress broke the computation off.
std::optional<EventDays> compute_day_events(const EventRequest& request,
                                            std::int64_t first_day_stamp,
                                            const Progress& progress);

// The program's degrees * 100 + minutes (4422 is 44 deg 22 min) in radians.
double radians_of_coordinate(int value);

// The stamp the chart passes: 16:00 local standard time of the day before
// the request's date, on the request's clock.
std::int64_t first_day_stamp_of(const EventRequest& request);

}  // namespace astro

#include "astro/day_events.h"

#include <gtest/gtest.h>

#include <array>

#include "astro/rise_set.h"
#include "astro/time_scale.h"

namespace {

using astro::EventRequest;

// Hours to four decimals: half a unit of the last decimal.
constexpr double HOURS = 0.00005;

astro::EventDays compute(const EventRequest& request) {
  return astro::compute_day_events(request, astro::first_day_stamp_of(request));
}

constexpr EventRequest pierre(int month, int day) { return {1994, month, day, 4422, 10021, 6}; }

TEST(DayEvents, PierreSecondOfJanuary) {
  const astro::EventDays d = compute(pierre(0, 2));
  EXPECT_NEAR(d.events[0].sunrise, 8.2951, HOURS);
  EXPECT_NEAR(d.events[0].sunset, 17.2103, HOURS);
  EXPECT_NEAR(d.events[0].moonrise, 21.8701, HOURS);
  EXPECT_NEAR(d.events[0].moonset, 10.3250, HOURS);
  EXPECT_NEAR(d.illumination[0], 74.51, 0.005);
  EXPECT_NEAR(d.nearness[0], 0.6227, 0.00005);
  // 3 January has no moonrise: the sentinel, with the moonset still found.
  EXPECT_EQ(d.events[2].moonrise, 0.0);
  EXPECT_NEAR(d.events[2].moonset, 11.2907, HOURS);
  EXPECT_NEAR(d.events[3].moonrise, 0.2637, HOURS);
  for (bool dst : d.daylight_time) EXPECT_FALSE(dst);
}

// Daylight time is applied day by day: the clock moves by an hour on the day
// it starts (3 April) or ends (30 October), and both bodies of a day share it.
TEST(DayEvents, DaylightTimeDayByDay) {
  struct Case {
    EventRequest request;
    std::array<double, 4> sunrise;
    std::array<double, 4> sunset;  // 0 where the figure is not checked
    std::array<bool, 4> daylight;
  };
  const Case cases[] = {
      {pierre(3, 2), {6.3788, 6.3484, 7.3181, 7.2880}, {19.1432, 19.1637, 20.1842, 20.2047},
       {false, false, true, true}},
      {pierre(9, 29), {8.2201, 8.2423, 7.2646, 7.2869}, {0, 0, 0, 0}, {true, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.month);
    const astro::EventDays d = compute(c.request);
    for (int i = 0; i < astro::EVENT_DAYS; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(d.events[i].sunrise, c.sunrise[i], HOURS);
      if (c.sunset[i] != 0) {
        EXPECT_NEAR(d.events[i].sunset, c.sunset[i], HOURS);
      }
      EXPECT_EQ(d.daylight_time[i], c.daylight[i]);
    }
  }
}

TEST(DayEvents, RapidCitySecondOfJuly) {
  const astro::EventDays d = compute({1994, 6, 2, 4405, 10314, 7});
  EXPECT_NEAR(d.events[0].sunrise, 5.2283, HOURS);
  EXPECT_NEAR(d.events[0].sunset, 20.6600, HOURS);
  EXPECT_NEAR(d.events[0].moonrise, 0.4890, HOURS);
  EXPECT_NEAR(d.events[0].moonset, 14.1867, HOURS);
  EXPECT_NEAR(d.illumination[0], 45.20, 0.005);
  EXPECT_NEAR(d.nearness[0], 0.0892, 0.00005);
  for (bool dst : d.daylight_time) EXPECT_TRUE(dst);
}

TEST(DayEvents, MinutesOfLongitudeAddToTheDegrees) {
  EXPECT_NEAR(-astro::radians_of_coordinate(10021), -1.751438, 0.0000005);
  EXPECT_NEAR(astro::radians_of_coordinate(4422), astro::radians(44 + 22 / 60.0), 1e-12);
}

// The Working sign blinks twice per refinement round, and an even number of
// times in all, so it ends in the state it started in; the days are those of
// a run without it.
TEST(DayEvents, WorkingSignBlinksWhileTheSearchRuns) {
  const EventRequest r = pierre(0, 2);
  int toggles = 0;
  const auto d = astro::compute_day_events(r, astro::first_day_stamp_of(r), [&] {
    ++toggles;
    return true;
  });
  ASSERT_TRUE(d.has_value());
  EXPECT_GT(toggles, 0);
  EXPECT_EQ(toggles % 2, 0);
  const astro::EventDays plain = compute(r);
  for (int i = 0; i < astro::EVENT_DAYS; ++i) {
    EXPECT_EQ(d->events[i].sunrise, plain.events[i].sunrise) << i;
    EXPECT_EQ(d->events[i].moonset, plain.events[i].moonset) << i;
  }
}

// A progress that says stop ends the run at that call: nothing is returned,
// and the search is not asked again.
TEST(DayEvents, ProgressBreaksTheRunOff) {
  const EventRequest r = pierre(0, 2);
  for (int stop_at : {1, 2, 57}) {
    int calls = 0;
    const auto d = astro::compute_day_events(r, astro::first_day_stamp_of(r),
                                             [&] { return ++calls < stop_at; });
    EXPECT_FALSE(d.has_value()) << stop_at;
    EXPECT_EQ(calls, stop_at);
  }
}

// The search's flags tell the days without an event apart from the times
// the search merely kept.
TEST(DayEvents, FlagsTellWhichEventsWereFound) {
  const astro::EventDays d = compute(pierre(0, 2));
  EXPECT_TRUE(astro::found_rise(d.search_flags[0].moon));
  EXPECT_FALSE(astro::found_rise(d.search_flags[2].moon));  // 3 January
  EXPECT_TRUE(astro::found_set(d.search_flags[2].moon));

  // 80 degrees north at midsummer: the Sun never sets, no time is found.
  const astro::EventDays north = compute({1994, 5, 21, 8000, 10021, 6});
  for (int i = 0; i < astro::EVENT_DAYS; ++i) {
    EXPECT_EQ(north.search_flags[i].sun, astro::NEVER_SETS) << i;
    EXPECT_FALSE(astro::found_rise(north.search_flags[i].sun));
    EXPECT_FALSE(astro::found_set(north.search_flags[i].sun));
  }
}

}  // namespace

namespace {

// A zone's clock with the program's own offsets computes the same days: 6
// hours behind Greenwich, with US daylight time from 3 April 1994 (2:00
// standard, 8:00 UTC).
TEST(DayEvents, AZonesClockAsTheProgramsOwn) {
  const std::int64_t april = astro::stamp_from_standard_time(1994, 4, 3, 8);
  const std::int64_t october = astro::stamp_from_standard_time(1994, 10, 30, 7);
  const astro::LocalClock central{{{0, -360, 0}, {april, -300, 60}, {october, -360, 0}}};
  for (const auto& [month, day] : {std::pair{0, 2}, std::pair{3, 2}, std::pair{6, 21}, std::pair{9, 30}}) {
    EventRequest zoned = pierre(month, day);
    zoned.time_zone = 0;  // not used on a zone's clock
    zoned.clock = central;
    const astro::EventDays a = compute(pierre(month, day)), b = compute(zoned);
    EXPECT_EQ(a.events, b.events) << month << " " << day;
    EXPECT_EQ(a.daylight_time, b.daylight_time) << month << " " << day;
    EXPECT_EQ(a.search_flags, b.search_flags) << month << " " << day;
  }
}

// Half and quarter hours: Kolkata's clock is 5:30 ahead, and the day's times
// are those of a clock 5 ahead plus half an hour.
TEST(DayEvents, ClocksOfAnyMinutes) {
  EventRequest five{2026, 2, 15, 2230, -8820, 0};
  five.clock = astro::LocalClock{{{0, 300, 0}}};
  EventRequest five_thirty = five;
  five_thirty.clock = astro::LocalClock{{{0, 330, 0}}};
  const astro::EventDays a = compute(five), b = compute(five_thirty);
  for (int i = 0; i < astro::EVENT_DAYS; ++i) {
    EXPECT_NEAR(b.events[i].sunrise - a.events[i].sunrise, 0.5, 0.005) << i;
    EXPECT_NEAR(b.events[i].sunset - a.events[i].sunset, 0.5, 0.005) << i;
  }
}

}  // namespace

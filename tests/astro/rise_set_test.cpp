#include "astro/rise_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "astro/time_scale.h"

namespace {

using astro::radians;

TEST(RiseSet, SiderealTimesOnTheHorizon) {
  struct Case {
    double ra, dec_deg, lat_deg;
    double rise, set;
  };
  const Case cases[] = {
      {0, 0, 0, 17.94444, 6.05556},
      {0, 0, 44.4, 17.92224, 6.07776},
      {astro::PI, 23.44, 44.4, 4.23423, 19.76577},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ra << " " << c.dec_deg << " " << c.lat_deg);
    double rise = -1, set = -1;
    std::int16_t status = 99;
    astro::rise_set_sidereal_times(c.ra, radians(c.dec_deg), radians(c.lat_deg),
                                   astro::HORIZON_DEPRESSION, rise, set, status);
    EXPECT_EQ(status, astro::RISES_AND_SETS);
    EXPECT_NEAR(rise, c.rise, 0.000005);
    EXPECT_NEAR(set, c.set, 0.000005);
  }
}

// Circumpolar and never-seen bodies, a body seen from a pole (up all day
// when its declination is on the pole's side, with the horizon's depression
// counted) and a body at a celestial pole leave the times alone.
TEST(RiseSet, StatusesWithoutTimes) {
  struct Case {
    double dec_deg, lat_deg;
    std::int16_t status;
  };
  const Case cases[] = {
      {50, 44.4, astro::STATUS_NEVER_SETS},
      {-50, 44.4, astro::STATUS_NEVER_RISES},
      {10, 90, astro::STATUS_NEVER_SETS},
      {-10, 90, astro::STATUS_NEVER_RISES},
      {10, -90, astro::STATUS_NEVER_RISES},
      {-10, -90, astro::STATUS_NEVER_SETS},
      {-0.5, 90, astro::STATUS_NEVER_SETS},
      {-1.5, 90, astro::STATUS_NEVER_RISES},
      {0.5, -90, astro::STATUS_NEVER_SETS},
      {90, 10, astro::STATUS_UNDEFINED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dec_deg << " " << c.lat_deg);
    double rise = -1, set = -1;
    std::int16_t status = 99;
    astro::rise_set_sidereal_times(1.0, radians(c.dec_deg), radians(c.lat_deg),
                                   astro::HORIZON_DEPRESSION, rise, set, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(rise, -1);
    EXPECT_EQ(set, -1);
  }
}

// The record the searches below work on, kept from one to the next as the
// day-events driver keeps it.
astro::EventSearch event_search;

// Sets up one civil day at a place of the program's latitudes (radians) and
// runs the search.
void search_day(astro::Body body, double reference_day, double lat_deg, double lon_deg,
                double zone) {
  event_search.body = body;
  event_search.reference_day = reference_day;
  event_search.observer_latitude = radians(lat_deg);
  event_search.east_longitude = -radians(lon_deg);
  event_search.zone_hours = zone;
  EXPECT_TRUE(astro::body_events_for_day(event_search));
}

// 14:24 UT of a 1994 date: an instant of that local civil day in the
// American zones, the time of day the driver uses.
double reference_of(std::int16_t month, double day) {
  return astro::day_number_from_date(month, day, 1994) + 0.6;
}

TEST(RiseSet, SunWithoutRiseOrSetStopsTheDay) {
  struct Case {
    std::int16_t month;
    double lat_deg;
    std::uint16_t flags;
  };
  // At 80 degrees north and at either pole the Sun stays up in the pole's
  // summer and down in its winter.
  const Case cases[] = {{6, 80, astro::NEVER_SETS},   {12, 80, astro::NEVER_RISES},
                        {6, 90, astro::NEVER_SETS},   {12, 90, astro::NEVER_RISES},
                        {6, -90, astro::NEVER_RISES}, {12, -90, astro::NEVER_SETS}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << " " << c.lat_deg);
    event_search.rise_time = -7;
    event_search.set_time = -7;
    search_day(astro::Body::Sun, reference_of(c.month, 21), c.lat_deg, 100, 6);
    EXPECT_EQ(event_search.flags, c.flags);
    EXPECT_EQ(event_search.rise_time, -7);
    EXPECT_EQ(event_search.set_time, -7);
  }
}

// A Sun event within one sidereal day's shortfall of midnight (after 23:56
// of the local clock) may belong to the neighbouring day: it is written and
// flagged. A Moon event there is not flagged. Clocks far from the place's own
// zone put Pierre's events there.
TEST(RiseSet, OnlySunEventsAtMidnightAreFlaggedOutsideTheDay) {
  struct Case {
    astro::Body body;
    double day;  // of January 1994
    double zone;
    std::uint16_t flags;
    double rise_from, rise_to, set_from, set_to;
  };
  const Case cases[] = {
      {astro::Body::Sun, 2, -9.66, astro::RISE_OUTSIDE_DAY, 23.9345, 24.0, 8.0, 9.5},
      {astro::Body::Sun, 2, -0.74, astro::SET_OUTSIDE_DAY, 14.5, 15.5, 23.9345, 24.0},
      {astro::Body::Sun, 2, -9.60, 0, 23.85, 23.9344, 8.0, 9.5},
      {astro::Body::Moon, 16, -7.75, 0, 23.9345, 24.0, 11.0, 12.5},
      {astro::Body::Moon, 60, -9.0, 0, 12.5, 14.0, 23.9345, 24.0},  // 1 March
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.day << " " << c.zone);
    search_day(c.body, reference_of(1, c.day), 44 + 22 / 60.0, 100.35, c.zone);
    EXPECT_EQ(event_search.flags, c.flags);
    EXPECT_GT(event_search.rise_time, c.rise_from);
    EXPECT_LT(event_search.rise_time, c.rise_to);
    EXPECT_GT(event_search.set_time, c.set_from);
    EXPECT_LT(event_search.set_time, c.set_to);
  }
}

// At the state's latitudes the Sun converges both ways every day of the year.
TEST(RiseSet, SunAlwaysConvergesBetween42And46North) {
  for (double lat : {42.0, 44.4, 46.0}) {
    for (int day = 0; day < 365; ++day) {
      search_day(astro::Body::Sun, reference_of(1, 1) + day, lat, 100.35, 6);
      ASSERT_EQ(event_search.flags, 0) << lat << " day " << day;
      ASSERT_GT(event_search.rise_time, 4.0);
      ASSERT_LT(event_search.set_time, 21.0);
    }
  }
}

// Once a lunar month the moonrise, and once the moonset, falls near
// midnight: the search marks that day with exactly its own flag and finds
// the other event.
TEST(RiseSet, MoonDaysWithoutRiseOrSet) {
  int rise_days = 0, set_days = 0;
  for (int day = 0; day < 60; ++day) {
    search_day(astro::Body::Moon, reference_of(1, 1) + day, 44 + 22 / 60.0, 100.35, 6);
    const std::uint16_t flags = event_search.flags;
    ASSERT_TRUE(flags == 0 || flags == astro::RISE_NOT_CONVERGED ||
                flags == astro::SET_NOT_CONVERGED)
        << "day " << day << " flags " << flags;
    if (flags == astro::RISE_NOT_CONVERGED) ++rise_days;
    if (flags == astro::SET_NOT_CONVERGED) ++set_days;
  }
  // Two months hold two or three such days of each kind.
  EXPECT_GE(rise_days, 2);
  EXPECT_LE(rise_days, 3);
  EXPECT_GE(set_days, 2);
  EXPECT_LE(set_days, 3);

  // 3 January 1994 at Pierre: no moonrise, the moonset at 11.2907.
  search_day(astro::Body::Moon, reference_of(1, 3), 44 + 22 / 60.0, 100.35, 6);
  EXPECT_EQ(event_search.flags, astro::RISE_NOT_CONVERGED);
  EXPECT_NEAR(event_search.set_time, 11.2907, 0.00005);
}

// Seen from a pole the Moon is up while its declination is on the pole's
// side and down while it is on the other: over a month the pole has both
// kinds of day, always the same kind as a place a few arcminutes off the
// pole, and never a day both up and down.
TEST(RiseSet, MoonAtThePolesByItsDeclination) {
  for (const double pole : {90.0, -90.0}) {
    int up = 0, down = 0;
    for (int day = 0; day < 30; ++day) {
      search_day(astro::Body::Moon, reference_of(1, 1) + day, pole * (1 - 1 / 5400.0), 100.35, 6);
      const std::uint16_t near_pole = event_search.flags;
      search_day(astro::Body::Moon, reference_of(1, 1) + day, pole, 100.35, 6);
      const std::uint16_t flags = event_search.flags;
      ASSERT_TRUE(flags == astro::NEVER_SETS || flags == astro::NEVER_RISES)
          << pole << " day " << day << " flags " << flags;
      if (near_pole == astro::NEVER_SETS || near_pole == astro::NEVER_RISES) {
        EXPECT_EQ(flags, near_pole) << pole << " day " << day;
      }
      (flags == astro::NEVER_SETS ? up : down)++;
    }
    EXPECT_GE(up, 10) << pole;
    EXPECT_GE(down, 10) << pole;
  }
}

// The offset a refinement leaves is the one that came from the place of the
// round before the last: the last round's place only decides convergence. So
// the place at the returned offset is the one the record holds, and the time
// that place points to is a different, if close, offset.
TEST(RiseSet, RefinementLeavesThePreviousRoundsOffset) {
  struct Case {
    astro::Body body;
    bool rising;
  };
  const Case cases[] = {{astro::Body::Sun, true},
                        {astro::Body::Sun, false},
                        {astro::Body::Moon, true},
                        {astro::Body::Moon, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.body == astro::Body::Sun ? "Sun" : "Moon")
                                    << (c.rising ? " rise" : " set"));
    event_search.body = c.body;
    event_search.observer_latitude = radians(44 + 22 / 60.0);
    event_search.east_longitude = -radians(100.35);
    // Local noon at Pierre on 2 January 1994, 18h UT.
    const double noon = astro::day_number_from_date(1, 2.75, 1994);
    double lst_noon = 0;
    astro::local_sidereal_time(noon, event_search.east_longitude, lst_noon);
    astro::body_position_for_time(event_search, noon);
    EXPECT_TRUE(astro::refine_event_time(event_search, c.rising, lst_noon, noon));
    ASSERT_LT(event_search.iteration, 6);
    ASSERT_GT(event_search.iteration, 1);

    const double returned = event_search.offset;
    const double last_lst = c.rising ? event_search.lst_rise : event_search.lst_set;
    astro::body_position_for_time(event_search, noon + returned / 24);
    EXPECT_EQ(c.rising ? event_search.lst_rise : event_search.lst_set, last_lst);

    double next = (last_lst - lst_noon) * 0.9972695677;
    if (next > 12) next -= 23.9344696248;
    if (next < -12) next += 23.9344696248;
    EXPECT_NE(next, returned);
    EXPECT_LT(std::fabs(next - returned), 1 / 240.0);
  }
}

}  // namespace

#include "astro/rise_set.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "astro/time_scale.h"

namespace {

using astro::event_search;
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

// Circumpolar and never-seen bodies, and a pole, leave the times alone.
TEST(RiseSet, StatusesWithoutTimes) {
  struct Case {
    double dec_deg, lat_deg;
    std::int16_t status;
  };
  const Case cases[] = {
      {50, 44.4, astro::STATUS_NEVER_SETS},
      {-50, 44.4, astro::STATUS_NEVER_RISES},
      {10, 90, astro::STATUS_UNDEFINED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dec_deg);
    double rise = -1, set = -1;
    std::int16_t status = 99;
    astro::rise_set_sidereal_times(1.0, radians(c.dec_deg), radians(c.lat_deg),
                                   astro::HORIZON_DEPRESSION, rise, set, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(rise, -1);
    EXPECT_EQ(set, -1);
  }
}

// Sets up one civil day at a place of the program's latitudes (radians) and
// runs the search.
void search_day(astro::Body body, double reference_day, double lat_deg, double lon_deg,
                double zone) {
  event_search.body = body;
  event_search.reference_day = reference_day;
  event_search.observer_latitude = radians(lat_deg);
  event_search.east_longitude = -radians(lon_deg);
  event_search.zone_hours = zone;
  astro::body_events_for_day();
}

// 14:24 UT of a 1994 date: an instant of that local civil day in the
// American zones, the time of day the driver uses.
double reference_of(std::int16_t month, double day) {
  return astro::day_number_from_date(month, day, 1994) + 0.6;
}

TEST(RiseSet, SunWithoutRiseOrSetStopsTheDay) {
  struct Case {
    std::int16_t month;
    std::uint16_t flags;
  };
  // At 80 degrees north the Sun stays up in June and down in December.
  const Case cases[] = {{6, astro::NEVER_SETS}, {12, astro::NEVER_RISES}};
  for (const Case& c : cases) {
    event_search.rise_time = -7;
    event_search.set_time = -7;
    search_day(astro::Body::Sun, reference_of(c.month, 21), 80, 100, 6);
    EXPECT_EQ(event_search.flags, c.flags) << c.month;
    EXPECT_EQ(event_search.rise_time, -7);
    EXPECT_EQ(event_search.set_time, -7);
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

}  // namespace

// The engine on several threads at once: each computes the year's charts of
// its own place while the others compute theirs, and every day must come out
// as when one thread computes all of them in turn. make test runs this under
// ThreadSanitizer too, which reports any state the threads share.
#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "astro/calendar.h"
#include "astro/day_events.h"

namespace {

struct Place {
  int latitude, longitude, time_zone;
};
// Pierre, Rapid City, a place far east and one far north (where days
// without a rise or set come up).
constexpr std::array<Place, 4> PLACES{{{4422, 10021, 6}, {4405, 10314, 7}, {4200, 7100, 5},
                                        {6900, 14800, 9}}};
constexpr int DAYS = 365;

using Year = std::vector<astro::EventDays>;

Year year_of(const Place& p) {
  Year out;
  for (int d = 0; d < DAYS; ++d) {
    const date::CivilDate date =
        astro::civil_from_days(astro::days_from_civil(1994, 1, 1) + d);
    const astro::EventRequest r{1994, date.month - 1, date.day, p.latitude, p.longitude,
                                p.time_zone};
    out.push_back(astro::compute_day_events(r, astro::first_day_stamp_of(r)));
  }
  return out;
}

TEST(DayEventsThreads, PlacesOnTheirOwnThreadsGiveTheSerialResults) {
  std::array<Year, PLACES.size()> serial;
  for (std::size_t i = 0; i < PLACES.size(); ++i) serial[i] = year_of(PLACES[i]);

  std::array<Year, PLACES.size()> parallel;
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < PLACES.size(); ++i)
      threads.emplace_back([&parallel, i] { parallel[i] = year_of(PLACES[i]); });
  }
  for (std::size_t i = 0; i < PLACES.size(); ++i) {
    ASSERT_EQ(parallel[i].size(), serial[i].size());
    for (int d = 0; d < DAYS; ++d)
      ASSERT_TRUE(parallel[i][d] == serial[i][d]) << "place " << i << ", day " << d;
  }
}

}  // namespace

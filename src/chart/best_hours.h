// A day's best hours: the periods when the prediction curve is high, read
// off the same curve the chart draws, with the blocks that make each one and
// a rating of the day.
//
// Every day lies in several overlapping 64-hour charts. Its periods are
// always taken from one: the chart whose selected date is the day before,
// where the day is the last whole day (32 hours of chart before it, 8 after),
// so that every moon span reaching into the day began inside the chart.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/day_events.h"
#include "chart/chart_layout.h"
#include "date/civil_date.h"
#include "chart/prediction_model.h"

namespace chart {

// A period is a run of columns at or above this value on the chart's scale
// (the scale's "Best" is 100).
constexpr double HIGH_VALUE = 40.0;
// The day's rating: one star up to 50, two from 50, three from 70, four
// from 90, from its best period's peak (one star without a period).
constexpr std::array<double, 3> RATING_STEPS = {50.0, 70.0, 90.0};
constexpr int BEST_RATING = 4;
int day_rating(double best_peak);
// A block is named among a period's causes when it adds at least this much
// to the peak's value (the block that adds most always is).
constexpr double CAUSE_SHARE = 5.0;

// A curve column in pixels of a layout as a value on the chart's value scale.
double curve_value(float pixels, const ChartLayout& layout);

struct PeriodCause {
  BlockCause cause = BlockCause::Moonrise;
  double value = 0.0;  // what its block adds to the peak's value
};

// A moment of a period: the start of a column of the chart.
struct PeriodTime {
  std::int64_t utc = 0;  // seconds since 1970-01-01 00:00 UTC
  std::tm clock{};       // the place's local clock then
};

struct BestPeriod {
  int start_column = 0, peak_column = 0, end_column = 0;  // end_column: its last column
  PeriodTime start, peak;
  PeriodTime end;  // of the first column after the period: its end
  double peak_value = 0.0;
  std::vector<PeriodCause> causes;  // the largest first
};

struct BestDay {
  date::CivilDate date;
  astro::DayEvents events;  // the day's sun and moon, local clock hours
  astro::DaySearchFlags search_flags;
  bool daylight_time = false;
  float illumination = 0.0f;
  date::CivilDate chart_date;  // the selected date of the chart the day is read from
  std::vector<BestPeriod> periods;  // in time order; each peaks on the day
  int rating = 1;
};

// The day's best hours at a place (the request's date is ignored; its
// clock tells the times).
BestDay best_day(const astro::EventRequest& place, const date::CivilDate& date);

// Days after days: count days from first.
std::vector<BestDay> best_days(const astro::EventRequest& place, const date::CivilDate& first, int count);
// The same for many places at once, each place on its own on one of
// threads threads (0: one a core); the results in the places' order.
std::vector<std::vector<BestDay>> best_days_of_places(const std::vector<astro::EventRequest>& places,
                                                      const date::CivilDate& first, int count,
                                                      unsigned threads = 0);

// The name of a cause as texts show it: "moonrise", "moon overhead", ...
const char* cause_name(BlockCause cause);
// The names of a period's causes, the largest first.
std::vector<std::string> cause_names(const BestPeriod& period);

}  // namespace chart

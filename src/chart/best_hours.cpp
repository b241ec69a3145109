#include "chart/best_hours.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "astro/calendar.h"

namespace chart {

namespace {

// The report's chart is the VGA one: its curve is what the best hours read.
const ChartLayout& best_layout() { return chart_layouts[VGA_LAYOUT]; }

// The smoothing's answer to a block of one raw unit in one column, in value
// units, by distance from that column (the smoothing reaches 10 columns).
constexpr int KERNEL_REACH = 10;
using Kernel = std::array<double, 2 * KERNEL_REACH + 1>;

// Made for each day rather than kept: the program keeps no state of its own
// here, and the smoothing of one curve costs little beside a day's search.
Kernel smoothing_kernel() {
  Curve impulse{};
  constexpr int MIDDLE = CHART_COLUMNS / 2;
  impulse[MIDDLE] = 1.0f;
  smooth_curve(impulse, best_layout().curve_full_scale, nullptr);
  Kernel k{};
  for (int d = -KERNEL_REACH; d <= KERNEL_REACH; ++d)
    k[d + KERNEL_REACH] = curve_value(impulse[MIDDLE + d], best_layout());
  return k;
}

// What a block adds to the smoothed value at column x.
double block_share(const Block& b, int x, const Kernel& k) {
  const int from = std::max({b.first, b.lo, x - KERNEL_REACH});
  const int to = std::min({b.first + b.width - 1, b.hi, x + KERNEL_REACH});
  double sum = 0.0;
  for (int c = from; c <= to; ++c) sum += k[x - c + KERNEL_REACH];
  return b.value * sum;
}

std::vector<PeriodCause> causes_at(const Blocks& blocks, int x, const Kernel& kernel) {
  std::vector<PeriodCause> all;
  for (const Block& b : blocks) {
    const double share = block_share(b, x, kernel);
    if (share <= 0.0) continue;
    auto same = std::find_if(all.begin(), all.end(), [&](const PeriodCause& c) { return c.cause == b.cause; });
    if (same != all.end())
      same->value += share;
    else
      all.push_back({b.cause, share});
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const PeriodCause& a, const PeriodCause& b) { return a.value > b.value; });
  std::vector<PeriodCause> named;
  for (const PeriodCause& c : all)
    if (named.empty() || c.value >= CAUSE_SHARE) named.push_back(c);
  return named;
}

astro::EventRequest chart_request_for(const astro::EventRequest& place, const date::CivilDate& date) {
  const date::CivilDate before = astro::civil_from_days(astro::days_from_civil(date.year, date.month, date.day) - 1);
  astro::EventRequest r = place;
  r.year = before.year;
  r.month = before.month - 1;
  r.day = before.day;
  return r;
}

// The chart day (0..3) the day is in the chart of the day before.
constexpr int BEST_CHART_DAY = 2;

std::int64_t column_stamp(std::int64_t chart_start, int x) {
  return chart_start + static_cast<std::int64_t>(SECONDS_PER_COLUMN) * (x - 1);
}

// The chart a day's best hours are read from.
struct BestChart {
  std::int64_t start = 0;
  astro::EventDays found;
  Curve curve{};
};

BestChart best_chart(const astro::EventRequest& r, Blocks* blocks) {
  BestChart c;
  c.start = astro::first_day_stamp_of(r);
  c.found = astro::compute_day_events(r, c.start);
  c.curve = prediction_curve(chart_days_of(c.found), c.start, best_layout().curve_full_scale, r.clock, blocks);
  return c;
}

}  // namespace

int day_rating(double best_peak) {
  int rating = 1;
  for (double step : RATING_STEPS)
    if (best_peak >= step) ++rating;
  return rating;
}

double curve_value(float pixels, const ChartLayout& layout) {
  // The scale's labels run 12.5 apart every 25 value-scale units.
  return pixels * 100.0 / (-2.0 * layout.value_scale_x100);
}

BestDay best_day(const astro::EventRequest& place, const date::CivilDate& date) {
  Blocks blocks;
  const astro::EventRequest r = chart_request_for(place, date);
  const BestChart chart = best_chart(r, &blocks);
  const std::int64_t start = chart.start;
  const astro::EventDays& found = chart.found;
  const Curve& curve = chart.curve;

  BestDay day;
  day.date = date;
  day.events = found.events[BEST_CHART_DAY];
  day.search_flags = found.search_flags[BEST_CHART_DAY];
  day.daylight_time = found.daylight_time[BEST_CHART_DAY];
  day.illumination = found.illumination[BEST_CHART_DAY];
  day.chart_date = {r.year, r.month + 1, r.day};
  // The program's own clock counts in local standard time; a zone's in UTC.
  auto moment = [&](int x) {
    const std::int64_t stamp = column_stamp(start, x);
    return PeriodTime{place.clock.follows_zone() ? stamp : stamp + std::int64_t{place.time_zone} * 3600,
                      astro::local_time(place.clock, stamp)};
  };

  std::array<double, CHART_COLUMNS> value{};
  for (int x = 0; x < CHART_COLUMNS; ++x) value[x] = curve_value(curve[x], best_layout());
  auto on_day = [&](int x) {
    return date::civil_date_of(astro::local_time(place.clock, column_stamp(start, x))) == date;
  };
  const Kernel kernel = smoothing_kernel();
  double best_peak = 0.0;
  for (int x = 1; x < CHART_COLUMNS; ++x) {
    if (value[x] < HIGH_VALUE) continue;
    BestPeriod p;
    p.start_column = p.peak_column = x;
    while (x + 1 < CHART_COLUMNS && value[x + 1] >= HIGH_VALUE) {
      ++x;
      if (value[x] > value[p.peak_column]) p.peak_column = x;
    }
    p.end_column = x;
    if (!on_day(p.peak_column)) continue;
    p.start = moment(p.start_column);
    p.peak = moment(p.peak_column);
    p.end = moment(p.end_column + 1);
    p.peak_value = value[p.peak_column];
    p.causes = causes_at(blocks, p.peak_column, kernel);
    best_peak = std::max(best_peak, p.peak_value);
    day.periods.push_back(std::move(p));
  }
  day.rating = day_rating(best_peak);
  return day;
}

std::vector<BestDay> best_days(const astro::EventRequest& place, const date::CivilDate& first, int count) {
  const std::int64_t first_day = astro::days_from_civil(first.year, first.month, first.day);
  std::vector<BestDay> out;
  out.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) out.push_back(best_day(place, astro::civil_from_days(first_day + i)));
  return out;
}

std::vector<std::vector<BestDay>> best_days_of_places(const std::vector<astro::EventRequest>& places,
                                                      const date::CivilDate& first, int count,
                                                      unsigned threads) {
  std::vector<std::vector<BestDay>> out(places.size());
  // The engine keeps nothing between calls: each thread takes the next
  // place until none is left.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < places.size(); i = next++) out[i] = best_days(places[i], first, count);
  };
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < std::min<std::size_t>(threads, places.size()); ++t) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
  return out;
}

std::vector<std::string> cause_names(const BestPeriod& period) {
  std::vector<std::string> names;
  for (const PeriodCause& c : period.causes) names.emplace_back(cause_name(c.cause));
  return names;
}

const char* cause_name(BlockCause cause) {
  switch (cause) {
    case BlockCause::Moonrise: return "moonrise";
    case BlockCause::MoonOverhead: return "moon overhead";
    case BlockCause::Moonset: return "moonset";
    case BlockCause::MoonUnderfoot: return "moon underfoot";
    case BlockCause::Sunrise: return "sunrise";
    case BlockCause::Sunset: return "sunset";
  }
  return "";
}

}  // namespace chart

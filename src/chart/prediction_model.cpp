/*
 * Turns the engine's four days of rise and set times, illumination and nearness into the
 * prediction curve. A walk over the columns adds the current day's base value and, as a moon or
 * sun span closes, blocks around its ends; smoothing then turns the sums into pixels. ColumnWalk
 * carries the open spans, the current day and the last moonset from one column to the next, so
 * columns must be walked in rising order after walk_begin, with walk_end last. Without add_blocks
 * the walk leaves the curve alone and just reports the spans.
 */
#include "chart/prediction_model.h"

#include <algorithm>

#include "astro/day_events.h"
#include "astro/calendar.h"

namespace chart {

namespace {

// chart_days_of indexes the engine's arrays by chart day, so the two counts must agree.
static_assert(astro::EVENT_DAYS == CHART_DAYS);

// Adds value to every column of first..first+width-1 that lies in lo..hi.
void add_block(ColumnWalk& w, BlockCause cause, int first, int width, double value, int lo, int hi) {
  Curve& curve = *w.curve;
  // A block over the chart's edge is clipped: first -3 and width 16 with lo 1 fill columns 1 to
  // 12. The recorded Block keeps the unclipped first and width.
  int from = std::max(first, lo);
  int to = std::min(first + width - 1, hi);
  for (int i = from; i <= to; ++i) curve[i] = static_cast<float>(curve[i] + value);
  if (w.blocks) w.blocks->push_back(Block{cause, first, width, static_cast<float>(value), lo, hi});
}

constexpr int MOON_BLOCK = 16;  // 1 h 36 min, starting 8 columns before the centre
constexpr int SUN_BLOCK = 11;   // 66 min, centred

// Runs when the Moon's span closes at column x. A span from 41 to 161 puts moonrise on 33 to 48,
// moonset on 153 to 168 and overhead, centred on 101, on 93 to 108. Nearness shifts the weight: at
// 0 moonrise adds 1.5 and overhead 6, at 1 they add 4.5 and 3.
void add_moon_blocks(ColumnWalk& w, int x) {
  const ChartDays& d = *w.days;
  const int s = w.moon_start;
  const double n_start = d[w.moon_start_day].nearness;
  const double n_now = d[w.chart_day].nearness;
  // A day with the Moon up or down all day has no moonrise or moonset.
  if (!d[w.moon_start_day].moon_all_day)
    add_block(w, BlockCause::Moonrise, s - 8, MOON_BLOCK, 6 * (0.25 + n_start / 2), 1, CHART_COLUMNS - 1);
  if (!d[w.chart_day].moon_all_day)
    add_block(w, BlockCause::Moonset, x - 8, MOON_BLOCK, 5 * (0.5 + n_now / 2), 1, CHART_COLUMNS - 1);
  add_block(w, BlockCause::MoonOverhead, (s + x) / 2 - 8, MOON_BLOCK, 6 * (1 - n_start / 2), 1,
            CHART_COLUMNS - 1);
  // Underfoot lies midway between the previous moonset and this moonrise, so the first span, with
  // 0 here, has none.
  if (w.previous_moonset != 0) {
    add_block(w, BlockCause::MoonUnderfoot, (s + w.previous_moonset) / 2 - 8, MOON_BLOCK,
              5 * (1 - n_start / 2), 1, CHART_COLUMNS - 1);
  }
}

void add_sunrise_block(ColumnWalk& w, int s) {
  add_block(w, BlockCause::Sunrise, s - 5, SUN_BLOCK, 5.0, 0, CHART_COLUMNS - 1);
}

}  // namespace

std::int64_t chart_start_stamp(int year, int month, int day, const astro::LocalClock& clock) {
  astro::EventRequest r;
  r.clock = clock;
  r.year = year;
  r.month = month;
  r.day = day;
  return astro::first_day_stamp_of(r);
}

namespace {

// A body that never sets that day is up from its start to its end; one that
// never rises, at no time of it. (The engine leaves such a day's times as
// they were.)
void whole_day(std::uint16_t flags, double& rise, double& set, bool& all_day) {
  // With 0 and 24 the walk's tests hold at every hour of the day; with 24 and 0 they hold at none.
  if (flags & astro::NEVER_SETS) {
    rise = 0.0;
    set = 24.0;
    all_day = true;
  } else if (flags & astro::NEVER_RISES) {
    rise = 24.0;
    set = 0.0;
    all_day = true;
  }
}

}  // namespace

ChartDays chart_days_of(const astro::EventDays& found) {
  ChartDays days;
  for (int k = 0; k < CHART_DAYS; ++k) {
    const astro::DayEvents& e = found.events[k];
    ChartDay& d = days[k];
    d = ChartDay{e.sunrise, e.sunset, e.moonrise, e.moonset, found.illumination[k], found.nearness[k]};
    whole_day(found.search_flags[k].sun, d.sunrise, d.sunset, d.sun_all_day);
    whole_day(found.search_flags[k].moon, d.moonrise, d.moonset, d.moon_all_day);
  }
  return days;
}

ChartDays compute_chart_days(const astro::EventRequest& r) {
  return chart_days_of(astro::compute_day_events(r, astro::first_day_stamp_of(r)));
}

std::tm column_clock(std::int64_t chart_start, int x, const astro::LocalClock& clock) {
  return astro::local_time(clock, chart_start + static_cast<std::int64_t>(SECONDS_PER_COLUMN) * (x - 1));
}

float day_base(const ChartDays& days, int k) {
  // Illumination counts by its distance from half, giving 0 at 50% and 1 at 0% or 100% once
  // doubled. Half the daylight beyond 10 hours is added: a full moon with a 14-hour day gives 1 +
  // 2 = 3.
  const double illumination = days[k].illumination;
  float p = static_cast<float>(illumination < 50 ? 0.5 - illumination / 100
                                                 : illumination / 100 - 0.5);
  p *= 2;
  double d = (days[k].sunset - days[k].sunrise - 10) / 2;
  if (d < 0) d = 0;
  return static_cast<float>(p + d);
}

ColumnWalk walk_begin(const ChartDays& days, Curve& curve, bool add_blocks) {
  ColumnWalk w;
  // The walk keeps pointers, so days and curve must outlive it.
  w.days = &days;
  w.curve = &curve;
  w.add_blocks = add_blocks;
  w.base = day_base(days, 0);
  return w;
}

ColumnStep walk_column(ColumnWalk& w, int x, int hour, int minute) {
  ColumnStep step;
  step.x = x;
  step.hour = hour;
  step.minute = minute;
  if (w.add_blocks) (*w.curve)[x] = static_cast<float>((*w.curve)[x] + w.base);

  // The midnight column itself has already had the previous day's base.
  if (hour == 0 && minute == 0 && w.chart_day < CHART_DAYS - 1) {
    ++w.chart_day;
    w.base = day_base(*w.days, w.chart_day);
    step.midnight = true;
  }
  step.chart_day = w.chart_day;
  const ChartDay& today = (*w.days)[w.chart_day];
  const double h = hour + minute / 60.0;

  const double r = today.moonrise, s = today.moonset;
  // When the Moon rises later than it sets, it is up on both sides of midnight: with rise 20 and
  // set 6 it is up at 3 and at 22, but not at 12.
  bool moon_up = r < s ? (r <= h && h <= s) : (h < s || h > r);
  // Forcing the Moon down at the last column closes an open span, so that its blocks are still
  // added; the Sun's open span is left to walk_end.
  if (x >= LAST_WALK_COLUMN) moon_up = false;
  step.moon_up = moon_up;
  if (moon_up && w.moon_start == 0) {
    w.moon_start = x;
    w.moon_start_day = w.chart_day;
  } else if (!moon_up && w.moon_start != 0) {
    if (w.add_blocks) add_moon_blocks(w, x);
    step.moon_span_closed = true;
    step.moon_span_start = w.moon_start;
    step.moon_span_day = w.moon_start_day;
    // Stored after add_moon_blocks, which still needs the moonset before this one.
    w.previous_moonset = x;
    w.moon_start = 0;
  }

  const bool sun_up = today.sunrise <= h && h <= today.sunset;
  step.sun_up = sun_up;
  if (sun_up && w.sun_start == 0) {
    w.sun_start = x;
    w.sun_start_day = w.chart_day;
  } else if (!sun_up && w.sun_start != 0) {
    if (w.add_blocks) {
      // A span open at column 1 began before the chart: no sunrise at its
      // edge; nor is there one on a day with the Sun up all day.
      if (w.sun_start > 1 && !(*w.days)[w.sun_start_day].sun_all_day) add_sunrise_block(w, w.sun_start);
      if (!today.sun_all_day) add_block(w, BlockCause::Sunset, x - 5, SUN_BLOCK, 2.0, 0, CHART_COLUMNS - 1);
    }
    step.sun_span_closed = true;
    step.sun_span_start = w.sun_start;
    step.sun_span_day = w.sun_start_day;
    w.sun_start = 0;
  }
  return step;
}

void walk_end(ColumnWalk& w) {
  // A sun span still open at the end gets its sunrise block but no sunset, which the walk has not
  // reached.
  if (w.add_blocks && w.sun_start > 1 && !(*w.days)[w.sun_start_day].sun_all_day)
    add_sunrise_block(w, w.sun_start);
}

void smooth_curve(Curve& curve, int curve_full_scale, const std::function<void()>& progress) {
  std::array<double, CHART_COLUMNS> a{}, b{};
  for (int i = 0; i < CHART_COLUMNS; ++i) b[i] = curve[i] / 15.0;
  for (int pass = 0; pass < 5; ++pass) {
    if (progress) progress();
    // The two first and two last values are never computed and stay 0.
    for (int i = 2; i < CHART_COLUMNS - 2; ++i) {
      // The weights add up to 1, so a level stretch keeps its height, while the zeros at the ends
      // pull nearby columns down. Passes read b and write a, so that a column never sees a
      // neighbour already smoothed in the same pass.
      a[i] = 0.1 * b[i - 2] + 0.2 * b[i - 1] + 0.4 * b[i] + 0.2 * b[i + 1] + 0.1 * b[i + 2];
    }
    b = a;
  }
  for (int i = 0; i < CHART_COLUMNS; ++i) {
    // Together with the division by 15 this scales by curve_full_scale / 10: a level sum of 10
    // reaches full scale.
    curve[i] = static_cast<float>(a[i] * curve_full_scale * 1.5);
  }
  if (progress) progress();
}

void walk_chart(const ChartDays& days, std::int64_t chart_start, Curve& curve, bool add_blocks,
                const std::function<void(const ColumnStep&)>& on_step,
                const astro::LocalClock& clock, Blocks* blocks) {
  ColumnWalk w = walk_begin(days, curve, add_blocks);
  w.blocks = blocks;
  for (int x = 1; x <= LAST_WALK_COLUMN; ++x) {
    const std::tm tm = column_clock(chart_start, x, clock);
    const ColumnStep step = walk_column(w, x, tm.tm_hour, tm.tm_min);
    if (on_step) on_step(step);
  }
  walk_end(w);
}

Curve prediction_curve(const ChartDays& days, std::int64_t chart_start, int curve_full_scale,
                       const astro::LocalClock& clock, Blocks* blocks) {
  // The walk adds to what the curve holds, so it must start at zero.
  Curve curve{};
  walk_chart(days, chart_start, curve, true, nullptr, clock, blocks);
  smooth_curve(curve, curve_full_scale, nullptr);
  return curve;
}

}  // namespace chart

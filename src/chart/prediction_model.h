// The activity curve: one value per 6-minute column over the 64 hours that
// begin at 16:00 standard time of the day before the selected date. Each day
// adds a base level; every moonrise, moonset, moon overhead and underfoot,
// sunrise and sunset adds a block of columns. The same column walk drives the
// drawing of the time axis and the bands, which reads the steps it returns.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <vector>

#include "astro/day_events.h"

namespace chart {

constexpr int CHART_COLUMNS = 640;
constexpr int SECONDS_PER_COLUMN = 360;
constexpr int CHART_DAYS = 4;  // the day before, the selected date, two days after
constexpr int LAST_WALK_COLUMN = CHART_COLUMNS - 2;  // 638

using Curve = std::array<float, CHART_COLUMNS>;

// What the engine found for one chart day: local clock hours (a rise of 0.0
// means none that day, a set of 24.0 none), illumination 0..100, nearness
// about 0 (apogee) to 1 (perigee). Far north or south a body may stay up
// all day (rise 0.0, set 24.0) or down all day (rise 24.0, set 0.0): its
// all_day flag says its times are then no events.
struct ChartDay {
  double sunrise = 0.0, sunset = 24.0, moonrise = 0.0, moonset = 24.0;
  float illumination = 0.0f, nearness = 0.0f;
  bool sun_all_day = false, moon_all_day = false;
};
using ChartDays = std::array<ChartDay, CHART_DAYS>;

// 16:00 standard time of the day before the selected date (month 0..11):
// the instant of column 1, a stamp of the clock.
std::int64_t chart_start_stamp(int year, int month, int day, const astro::LocalClock& clock = {});

// Runs the astronomy engine for a place and date and returns its four days.
ChartDays compute_chart_days(const astro::EventRequest& request);
// The engine's four days as chart days.
ChartDays chart_days_of(const astro::EventDays& found);
// The local clock reading of column x (daylight time included).
std::tm column_clock(std::int64_t chart_start, int x, const astro::LocalClock& clock = {});

float day_base(const ChartDays& days, int k);

// What happened at one column of the walk.
struct ColumnStep {
  int x = 0;
  int hour = 0, minute = 0;
  int chart_day = 0;        // after a midnight advance
  bool midnight = false;    // the clock read 0:00 here
  bool moon_up = false;
  bool moon_span_closed = false;
  int moon_span_start = 0;  // S of the span that closed
  int moon_span_day = 0;    // KS, the chart day it opened on
  bool sun_up = false;
  bool sun_span_closed = false;
  int sun_span_start = 0;
  int sun_span_day = 0;     // the chart day it opened on
};

// What makes a block of the curve: the events the walk finds.
enum class BlockCause { Moonrise, MoonOverhead, Moonset, MoonUnderfoot, Sunrise, Sunset };

// One block as the walk adds it: value is added to the columns first ..
// first + width - 1 that lie in lo .. hi, before the smoothing.
struct Block {
  BlockCause cause = BlockCause::Moonrise;
  int first = 0, width = 0;
  float value = 0.0f;
  int lo = 0, hi = 0;
};
using Blocks = std::vector<Block>;

// The state of one walk over columns 1..638. With add_blocks false (a redraw)
// the curve is left alone and only the steps are reported.
struct ColumnWalk {
  const ChartDays* days = nullptr;
  Curve* curve = nullptr;
  bool add_blocks = true;
  int chart_day = 0;
  float base = 0.0f;
  int moon_start = 0, moon_start_day = 0;  // moon_start 0: no span open
  int previous_moonset = 0;                // 0: none yet in this chart
  int sun_start = 0, sun_start_day = 0;    // sun_start 0: no span open
  Blocks* blocks = nullptr;                // when given, gets every block added
};

ColumnWalk walk_begin(const ChartDays& days, Curve& curve, bool add_blocks);
ColumnStep walk_column(ColumnWalk& walk, int x, int hour, int minute);
// After column 638: a sun span still open adds its sunrise block.
void walk_end(ColumnWalk& walk);

// Walks columns 1..638 in order, reading each column's clock, and hands every
// step to on_step (when given). Span and day state start afresh. blocks
// (when given) gets every block added.
void walk_chart(const ChartDays& days, std::int64_t chart_start, Curve& curve, bool add_blocks,
                const std::function<void(const ColumnStep&)>& on_step,
                const astro::LocalClock& clock = {}, Blocks* blocks = nullptr);

// Five smoothing passes over curve / 15, then scaling to pixels by the
// layout's full scale. progress is called six times (before each pass and
// after the scaling), so a blinking sign ends as it was.
void smooth_curve(Curve& curve, int curve_full_scale, const std::function<void()>& progress);

// The curve a chart starting at chart_start draws, walked and smoothed for
// the layout's full scale, without drawing anything; blocks (when given)
// gets the blocks that made it.
Curve prediction_curve(const ChartDays& days, std::int64_t chart_start, int curve_full_scale,
                       const astro::LocalClock& clock = {}, Blocks* blocks = nullptr);

}  // namespace chart

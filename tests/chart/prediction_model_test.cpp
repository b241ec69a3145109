#include "chart/prediction_model.h"

#include <gtest/gtest.h>

#include <vector>


namespace {

using chart::ChartDay;
using chart::ChartDays;
using chart::ColumnStep;
using chart::Curve;

// A day on which neither body is ever up and the base level is 0: the
// sun rises after it sets, illumination is at a quarter.
constexpr ChartDay QUIET{30.0, -1.0, 30.0, -1.0, 50.0f, 0.0f};

// Chart of 2 January 1994 (standard time throughout: midnights at 81, 321, 561).
const std::int64_t JANUARY = chart::chart_start_stamp(1994, 0, 2);

struct Walked {
  Curve curve{};
  std::vector<ColumnStep> steps;  // steps[x - 1] is column x
};

Walked walk(const ChartDays& days, std::int64_t start = JANUARY, bool add_blocks = true) {
  Walked w;
  chart::walk_chart(days, start, w.curve, add_blocks,
                    [&](const ColumnStep& s) { w.steps.push_back(s); });
  return w;
}

std::vector<int> closed_moon_spans(const Walked& w) {
  std::vector<int> at;
  for (const auto& s : w.steps)
    if (s.moon_span_closed) at.push_back(s.x);
  return at;
}

TEST(ColumnClock, StartsAt16StandardAndFollowsDaylightTime) {
  struct Case {
    int month, day, x, hour, minute;
  };
  const Case cases[] = {
      {0, 2, 1, 16, 0},   {0, 2, 80, 23, 54}, {0, 2, 81, 0, 0},   {0, 2, 321, 0, 0},
      {0, 2, 561, 0, 0},  {0, 2, 638, 7, 42},
      {6, 2, 1, 17, 0},   {6, 2, 71, 0, 0},   {6, 2, 311, 0, 0},  // daylight time all along
      {3, 2, 340, 1, 54}, {3, 2, 341, 3, 0},                      // 3 April, 2:00 -> 3:00
      {9, 29, 311, 0, 0}, {9, 29, 321, 1, 0}, {9, 29, 331, 1, 0},  // 30 October, 1:00 twice
      {9, 29, 561, 0, 0},
  };
  for (const auto& c : cases) {
    const std::tm tm = chart::column_clock(chart::chart_start_stamp(1994, c.month, c.day), c.x);
    EXPECT_EQ(tm.tm_hour * 100 + tm.tm_min, c.hour * 100 + c.minute)
        << "month " << c.month << " day " << c.day << " column " << c.x;
  }
}

// A zone's clock as a zone database gives it: Central European time, with
// daylight time from 29 March to 25 October 2026 (1:00 UTC both).
astro::LocalClock berlin_2026() {
  const std::int64_t spring = astro::stamp_from_standard_time(2026, 3, 29, 1);
  const std::int64_t autumn = astro::stamp_from_standard_time(2026, 10, 25, 1);
  return astro::LocalClock{{{0, 60, 0}, {spring, 120, 60}, {autumn, 60, 0}}};
}

TEST(ColumnClock, AZonesClockChangesOnItsOwnDays) {
  const astro::LocalClock clock = berlin_2026();
  // The chart starts at 16:00 standard time, 17:00 on the clock in summer;
  // the selected date, the chart's second day, has 23 hours on the day the
  // clock goes forward and 25 on the day it goes back.
  struct Case {
    int month, day;
    int first_hour;
    int selected_day_columns;
  };
  const Case cases[] = {{2, 29, 16, 230}, {9, 25, 17, 250}, {6, 1, 17, 240}, {0, 15, 16, 240}};
  for (const Case& c : cases) {
    const std::int64_t start = chart::chart_start_stamp(2026, c.month, c.day, clock);
    EXPECT_EQ(chart::column_clock(start, 1, clock).tm_hour, c.first_hour) << c.month;
    std::vector<int> midnights;
    Curve curve{};
    chart::walk_chart(
        ChartDays{QUIET, QUIET, QUIET, QUIET}, start, curve, false,
        [&](const ColumnStep& s) {
          if (s.midnight) midnights.push_back(s.x);
        },
        clock);
    ASSERT_EQ(midnights.size(), 3u) << c.month;
    EXPECT_EQ(midnights[1] - midnights[0], c.selected_day_columns) << c.month;
  }
}

TEST(DayBase, PhaseAndDayLengthTerms) {
  struct Case {
    float illumination;
    double sunrise, sunset;
    float expected;
  };
  const Case cases[] = {
      {0.0f, 8.0, 17.0, 1.0f},     // new moon, short day: no day-length term
      {100.0f, 8.0, 17.0, 1.0f},   // full moon
      {50.0f, 8.0, 17.0, 0.0f},    // quarter
      {25.0f, 8.0, 17.0, 0.5f},    // 2 * |0.25 - 0.5|
      {75.0f, 5.0, 21.0, 3.5f},    // 0.5 + (16 - 10) / 2
      {50.0f, 6.0, 16.0, 0.0f},    // exactly 10 hours of daylight
  };
  for (const auto& c : cases) {
    ChartDays days{};
    days[2] = ChartDay{c.sunrise, c.sunset, 0.0, 24.0, c.illumination, 0.0f};
    EXPECT_FLOAT_EQ(chart::day_base(days, 2), c.expected) << c.illumination;
  }
}

TEST(ColumnWalk, BaseOfEachDayFromItsMidnightColumnOnward) {
  ChartDays days{QUIET, QUIET, QUIET, QUIET};
  for (int k = 0; k < 4; ++k) days[k].illumination = 50.0f + 12.5f * k;  // bases 0, .25, .5, .75
  const Walked w = walk(days);
  // The midnight column itself still gets the previous day's base.
  EXPECT_FLOAT_EQ(w.curve[80], 0.0f);
  EXPECT_FLOAT_EQ(w.curve[81], 0.0f);
  EXPECT_FLOAT_EQ(w.curve[82], 0.25f);
  EXPECT_FLOAT_EQ(w.curve[321], 0.25f);
  EXPECT_FLOAT_EQ(w.curve[322], 0.5f);
  EXPECT_FLOAT_EQ(w.curve[562], 0.75f);
  EXPECT_FLOAT_EQ(w.curve[638], 0.75f);
  EXPECT_FLOAT_EQ(w.curve[0], 0.0f);  // never walked
  EXPECT_FLOAT_EQ(w.curve[639], 0.0f);
  EXPECT_EQ(w.steps[80].chart_day, 1);
  EXPECT_TRUE(w.steps[80].midnight);
  EXPECT_EQ(w.steps[637].chart_day, 3);
}

TEST(ColumnWalk, MoonUpTestWithMissingRiseAndAcrossMidnight) {
  ChartDays days{QUIET, QUIET, QUIET, QUIET};
  days[1].moonrise = 0.0;  // no moonrise on the selected date
  days[1].moonset = 5.5;
  const Walked w = walk(days);
  // Up from 0:00 (column 81) to 5:30 (column 136) inclusive.
  EXPECT_FALSE(w.steps[79].moon_up);
  EXPECT_TRUE(w.steps[80].moon_up);
  EXPECT_TRUE(w.steps[135].moon_up);
  EXPECT_FALSE(w.steps[136].moon_up);
  EXPECT_EQ(closed_moon_spans(w), std::vector<int>{137});

  // Set before rise: up after the rise (strictly) and before the set (strictly).
  days[1] = QUIET;
  days[1].moonrise = 20.0;
  days[1].moonset = 3.0;
  const Walked v = walk(days);
  EXPECT_TRUE(v.steps[80 + 29].moon_up);    // 2:54
  EXPECT_FALSE(v.steps[80 + 30].moon_up);   // 3:00
  EXPECT_FALSE(v.steps[80 + 200].moon_up);  // 20:00
  EXPECT_TRUE(v.steps[80 + 201].moon_up);   // 20:06
}

TEST(ColumnWalk, MoonBlocksOfASpanAcrossMidnight) {
  ChartDays days{QUIET, QUIET, QUIET, QUIET};
  days[0].moonrise = 20.0;  // up from 20:06 (column 42)
  days[0].moonset = 10.0;
  days[0].nearness = 0.5f;
  days[1].moonrise = 23.0;  // up until 2:54 of the selected date, down at column 111
  days[1].moonset = 3.0;
  days[1].nearness = 1.0f;
  const Walked w = walk(days);
  ASSERT_EQ(closed_moon_spans(w).front(), 111);
  EXPECT_EQ(w.steps[110].moon_span_start, 42);
  EXPECT_EQ(w.steps[110].moon_span_day, 0);

  const float rise = 6 * (0.25f + 0.5f / 2);  // nearness of the day it rose
  const float set = 5 * (0.5f + 1.0f / 2);    // nearness of the day it set
  const float over = 6 * (1 - 0.5f / 2);      // centred on (42 + 111) / 2 = 76
  EXPECT_FLOAT_EQ(w.curve[33], 0.0f);
  EXPECT_FLOAT_EQ(w.curve[34], rise);         // 42 - 8
  EXPECT_FLOAT_EQ(w.curve[49], rise);         // 42 + 7
  EXPECT_FLOAT_EQ(w.curve[50], 0.0f);
  EXPECT_FLOAT_EQ(w.curve[67], 0.0f);
  EXPECT_FLOAT_EQ(w.curve[68], over);
  EXPECT_FLOAT_EQ(w.curve[83], over);
  EXPECT_FLOAT_EQ(w.curve[84], 0.0f);
  EXPECT_FLOAT_EQ(w.curve[103], set);
  EXPECT_FLOAT_EQ(w.curve[118], set);
  EXPECT_FLOAT_EQ(w.curve[119], 0.0f);
}

TEST(ColumnWalk, UnderfootOnlyAfterAPreviousMoonsetAndLastSpanClosedAt638) {
  ChartDays days{QUIET, QUIET, QUIET, QUIET};
  days[1].moonrise = 2.0;  // span 1: columns 101 .. 181, closes at 182
  days[1].moonset = 10.0;
  days[2].moonrise = 2.0;  // span 2: columns 341 .. 421, closes at 422
  days[2].moonset = 10.0;
  days[3].moonrise = 7.0;  // span 3: from column 631, still up at the edge
  days[3].moonset = 12.0;
  for (auto& d : days) d.nearness = 0.0f;
  const Walked w = walk(days);
  EXPECT_EQ(closed_moon_spans(w), (std::vector<int>{182, 422, 638}));

  // Underfoot of span 2 centres on (341 + 182) / 2 = 261; span 1 has none.
  const float foot = 5 * (1 - 0.0f);
  EXPECT_FLOAT_EQ(w.curve[252], 0.0f);
  EXPECT_FLOAT_EQ(w.curve[253], foot);
  EXPECT_FLOAT_EQ(w.curve[268], foot);
  EXPECT_FLOAT_EQ(w.curve[269], 0.0f);
  // Nothing between span 1's start and the chart's start but its rise block.
  for (int x = 1; x < 93; ++x) EXPECT_FLOAT_EQ(w.curve[x], 0.0f) << x;

  // Span 3 (631 .. 638): rise block 623 .. 638, overhead on (631 + 638) / 2
  // = 634 from 626, and the set block centred at 638 from 630; the last two
  // spill into column 639 and stop there.
  const float set = 5 * 0.5f;
  const float rise = 6 * 0.25f;
  const float over = 6.0f;
  EXPECT_FLOAT_EQ(w.curve[622], 0.0f);
  EXPECT_FLOAT_EQ(w.curve[623], rise);
  EXPECT_FLOAT_EQ(w.curve[626], rise + over);
  EXPECT_FLOAT_EQ(w.curve[630], rise + over + set);
  EXPECT_FLOAT_EQ(w.curve[639], over + set);
}

TEST(ColumnWalk, MoonBlocksNeverReachColumnZero) {
  ChartDays days{QUIET, QUIET, QUIET, QUIET};
  days[0].moonrise = 0.0;  // up at 16:00 already: the span opens at column 1
  days[0].moonset = 24.0;
  days[1].moonrise = 0.0;
  days[1].moonset = 1.0;
  const Walked w = walk(days);
  EXPECT_EQ(w.steps[0].moon_up, true);
  EXPECT_FLOAT_EQ(w.curve[0], 0.0f);
  EXPECT_FLOAT_EQ(w.curve[1], 6 * 0.25f);
}

TEST(ColumnWalk, SunBlocksWithAChartThatStartsAndEndsInDaylight) {
  ChartDays days{};
  for (auto& d : days) d = ChartDay{5.0, 21.0, 30.0, -1.0, 50.0f, 0.0f};
  Walked w = walk(days);
  // Base of every day: (21 - 5 - 10) / 2 = 3. Subtract it to see the blocks.
  for (int x = 1; x <= 638; ++x) w.curve[x] -= 3.0f;

  // The sun was up at column 1: its setting at 21:06 (column 52) adds the
  // sunset block, but no sunrise block appears at the left edge.
  for (int x = 0; x < 47; ++x) EXPECT_NEAR(w.curve[x], 0.0f, 1e-5) << x;
  EXPECT_NEAR(w.curve[47], 2.0f, 1e-5);
  EXPECT_NEAR(w.curve[57], 2.0f, 1e-5);
  EXPECT_NEAR(w.curve[58], 0.0f, 1e-5);
  // 5:00 of the selected date is column 131: sunrise block 126 .. 136.
  EXPECT_NEAR(w.curve[125], 0.0f, 1e-5);
  EXPECT_NEAR(w.curve[126], 5.0f, 1e-5);
  EXPECT_NEAR(w.curve[136], 5.0f, 1e-5);
  // The last day's sun is still up at 638 (risen at column 611): its
  // sunrise block is added after the walk.
  EXPECT_NEAR(w.curve[605], 0.0f, 1e-5);
  EXPECT_NEAR(w.curve[606], 5.0f, 1e-5);
  EXPECT_NEAR(w.curve[616], 5.0f, 1e-5);
}

TEST(ColumnWalk, RedrawWalkReportsTheSameStepsAndLeavesTheCurve) {
  ChartDays days{};
  for (auto& d : days) d = ChartDay{7.5, 17.0, 13.0, 2.0, 70.0f, 0.4f};
  const Walked first = walk(days);
  Walked again;
  again.curve = first.curve;
  chart::walk_chart(days, JANUARY, again.curve, false,
                    [&](const ColumnStep& s) { again.steps.push_back(s); });
  EXPECT_EQ(again.curve, first.curve);
  ASSERT_EQ(again.steps.size(), first.steps.size());
  for (size_t i = 0; i < first.steps.size(); ++i) {
    EXPECT_EQ(again.steps[i].moon_up, first.steps[i].moon_up);
    EXPECT_EQ(again.steps[i].sun_span_closed, first.steps[i].sun_span_closed);
  }
}

int toggles = 0;
void count_toggle() { ++toggles; }

TEST(SmoothCurve, ZeroEdgesFlatScalingAndSixProgressCalls) {
  Curve c{};
  c.fill(10.0f);
  toggles = 0;
  chart::smooth_curve(c, 366, count_toggle);
  EXPECT_EQ(toggles, 6);
  for (int i : {0, 1, 638, 639}) EXPECT_EQ(c[i], 0.0f) << i;
  // Flat far from the edges: r * full scale / 10.
  EXPECT_NEAR(c[320], 10.0f * 366 / 10, 1e-3);
  // The zero edges eat into the flat value near the ends.
  EXPECT_LT(c[2], c[320]);
  EXPECT_LT(c[637], c[320]);

  // One spike spreads symmetrically with the 1-2-4-2-1 kernel.
  Curve spike{};
  spike[300] = 15.0f;
  chart::smooth_curve(spike, 10, nullptr);
  EXPECT_FLOAT_EQ(spike[299], spike[301]);
  EXPECT_FLOAT_EQ(spike[290], spike[310]);
  EXPECT_GT(spike[300], spike[299]);
  EXPECT_EQ(spike[289], 0.0f);  // five passes reach ten columns
  EXPECT_GT(spike[290], 0.0f);
  float sum = 0;
  for (float v : spike) sum += v;
  EXPECT_NEAR(sum, 15.0f / 15 * 10 * 1.5, 1e-4);  // the kernel keeps the area
}

}  // namespace

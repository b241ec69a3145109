/*
 * Checks the wording, padding and rounding of the chart's texts. The day and moon texts work on
 * four chart days, of which 1 is the selected date and 2 the next; days 0 and 3 serve the moon
 * texts as neighbours to compare with.
 */
#include "chart/chart_texts.h"

#include <gtest/gtest.h>

namespace {

// Hours are padded to two places. 23.995 hours is 1439.7 minutes, which rounds to 1440 and so
// wraps to 0:00.
TEST(ClockText, RoundsToTheMinuteAndWrapsAtMidnight) {
  struct Case {
    double hours;
    const char* text;
  };
  const Case cases[] = {
      {6.9999, " 7:00"}, {23.995, " 0:00"}, {0.0, " 0:00"},  {8.2951, " 8:18"},
      {17.2103, "17:13"}, {12.5, "12:30"},  {9.99, " 9:59"}, {10.325, "10:20"},
  };
  for (const auto& c : cases) EXPECT_EQ(chart::clock_text(c.hours), c.text) << c.hours;
}

TEST(ColumnTimeLabel, HourWithoutPaddingMinutesTwoDigits) {
  EXPECT_EQ(chart::column_time_label(0, 0), "0:00");
  EXPECT_EQ(chart::column_time_label(14, 36), "14:36");
  EXPECT_EQ(chart::column_time_label(23, 54), "23:54");
}

// Months count from 0, so 11 is December, and the day after its 31st must roll over into January.
TEST(DayLabels, SelectedDateAndNextDayOnly) {
  const auto jan = chart::day_labels(1994, 0, 1);
  EXPECT_EQ(jan[0], "");
  EXPECT_EQ(jan[1], "am Sat Jan 01 pm");
  EXPECT_EQ(jan[2], "am Sun Jan 02 pm");
  EXPECT_EQ(jan[3], "");  // the third midnight gets no label
  const auto dec = chart::day_labels(1994, 11, 31);
  EXPECT_EQ(dec[1], "am Sat Dec 31 pm");
  EXPECT_EQ(dec[2], "am Sun Jan 01 pm");
}

// Builds four days from illuminations in percent and then nearnesses; all other fields stay zero.
chart::ChartDays moon(float i0, float i1, float i2, float i3, float n0, float n1, float n2,
                      float n3) {
  chart::ChartDays d{};
  const float i[] = {i0, i1, i2, i3}, n[] = {n0, n1, n2, n3};
  for (int k = 0; k < 4; ++k) {
    d[k].illumination = i[k];
    d[k].nearness = n[k];
  }
  return d;
}

// A day earns a remark only when it is strictly above or below both neighbours. In the second case
// day 1 has illumination 1 between 3 and 2, hence NEW, and day 2 has nearness .02 between .05 and
// .04, hence farthest. The trailing "and " lets a remark run on into the percentage.
TEST(MoonRemark, ExtremesAgainstBothNeighbours) {
  struct Case {
    chart::ChartDays days;
    const char* remark1;
    const char* remark2;
  };
  const Case cases[] = {
      {moon(98, 99.5f, 99, 96, .9f, .95f, .92f, .9f), "FULL and nearest and ", ""},
      {moon(3, 1, 2, 6, .1f, .05f, .02f, .04f), "NEW and ", "farthest and "},
      {moon(40, 50, 60, 70, .5f, .5f, .5f, .5f), "", ""},
      // An illumination equal to a neighbour's is no extreme.
      {moon(99, 99, 98, 95, .3f, .3f, .3f, .3f), "", ""},
      {moon(50, 50, 50, 50, .2f, .1f, .1f, .2f), "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chart::moon_remark(c.days, 1), c.remark1);
    EXPECT_EQ(chart::moon_remark(c.days, 2), c.remark2);
  }
}

// Percentages are cut, not rounded (82.9 gives 82), and padded to two places, hence the double
// space in "NEW and  1%". FULL depends on the neighbours, so it can stand beside 99%.
TEST(MoonPhaseText, TruncatedPercentagesAroundTheBar) {
  EXPECT_EQ(chart::moon_phase_text(moon(70, 74.51f, 82.9f, 90, .6f, .62f, .64f, .66f)),
            "Moon is 74% illuminated   \xB3   Moon is 82% illuminated");
  EXPECT_EQ(chart::moon_phase_text(moon(98, 99.5f, 99, 96, .9f, .95f, .92f, .9f)),
            "Moon is FULL and nearest and 99% illuminated   \xB3   Moon is 99% illuminated");
  EXPECT_EQ(chart::moon_phase_text(moon(5, 1, 4, 9, .5f, .5f, .5f, .5f)),
            "Moon is NEW and  1% illuminated   \xB3   Moon is  4% illuminated");
}

}  // namespace

/*
 * Checks that a layout is picked from the largest y of the screen, and that each of the three
 * layouts stacks its bands in order within its own screen height.
 */
#include "chart/chart_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartLayout, ChosenByScreenHeight) {
  struct Case {
    int max_y;
    chart::LayoutIndex layout;
  };
  // Both limits belong to the lower layout: 350 still gives EGA and 351 VGA, 200 still gives CGA
  // and 201 EGA.
  const Case cases[] = {
      {479, chart::VGA_LAYOUT}, {351, chart::VGA_LAYOUT}, {350, chart::EGA_LAYOUT},
      {349, chart::EGA_LAYOUT}, {201, chart::EGA_LAYOUT}, {200, chart::CGA_LAYOUT},
      {199, chart::CGA_LAYOUT},
  };
  for (const auto& c : cases) EXPECT_EQ(chart::layout_for_height(c.max_y), c.layout) << c.max_y;
}

TEST(ChartLayout, EveryLayoutFitsItsScreenTopToBottom) {
  // Heights run in the index order of chart_layouts; y grows downward, so a smaller y stands
  // higher.
  const int heights[] = {200, 350, 480};
  for (int i = 0; i < 3; ++i) {
    const auto& l = chart::chart_layouts[i];
    EXPECT_LT(l.status_top, l.status_bottom);
    EXPECT_LT(l.plot_top_y, l.value_zero_y);
    EXPECT_LT(l.value_zero_y, l.curve_base_y);
    EXPECT_LT(l.curve_base_y, l.moon_band_top_y);
    EXPECT_LT(l.moon_band_bottom_y, l.sun_band_top_y);
    EXPECT_LT(l.sun_band_bottom_y, l.bottom_rule_y);
    EXPECT_LT(l.moon_line_y, heights[i]);
    // The value 100 stands below the rule at the top of the plot.
    EXPECT_GT(l.value_zero_y + 100 * l.value_scale_x100 / 100, l.plot_top_y);
  }
}

}  // namespace

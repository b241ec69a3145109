// The three pixel layouts of the chart, one per adapter height, so that the
// same chart fits 640x200, 640x350 and 640x480.
#pragma once

#include <array>
#include <cstdint>

namespace chart {

struct ChartLayout {
  std::int16_t value_scale_x100;  // pixels per value unit * 100 (negative is upwards)
  std::int16_t title_size;        // Triplex size of the banner (0 = user scaling)
  std::int16_t status_top;
  std::int16_t status_bottom;
  std::int16_t best_label_y;
  std::int16_t plot_top_y;
  std::int16_t tick_top_y;
  std::int16_t short_tick_bottom_y;
  std::int16_t long_tick_bottom_y;
  std::int16_t hour_label_y;
  std::int16_t midnight_line_top_y;
  std::int16_t value_zero_y;
  std::int16_t curve_full_scale;
  std::int16_t moon_label_y;
  std::int16_t curve_base_y;
  std::int16_t moon_band_top_y;
  std::int16_t moon_times_y;
  std::int16_t moon_band_bottom_y;
  std::int16_t sun_band_top_y;
  std::int16_t sun_times_y;
  std::int16_t sun_band_bottom_y;
  std::int16_t bottom_rule_y;
  std::int16_t moon_line_y;
};

enum LayoutIndex { CGA_LAYOUT = 0, EGA_LAYOUT = 1, VGA_LAYOUT = 2 };

extern const std::array<ChartLayout, 3> chart_layouts;

// VGA above 350 lines, EGA above 200, CGA otherwise.
LayoutIndex layout_for_height(int screen_max_y);

}  // namespace chart

/*
 * Holds the pixel positions for three screen heights and picks the set that fits a given height.
 */
#include "chart/chart_layout.h"

namespace chart {

// Each row is filled by position in ChartLayout's field order and indexed by LayoutIndex, so
// fields, rows and enum values must change together.
const std::array<ChartLayout, 3> chart_layouts = {{
    // CGA 640x200
    {-76, 0, 18, 25, 25, 33, 34, 35, 36, 37, 44, 110, 153, 171, 177, 179, 178, 185, 186, 185, 191,
     192, 192},
    // EGA 640x350
    {-122, 3, 41, 48, 62, 71, 72, 76, 81, 86, 91, 194, 244, 309, 316, 318, 319, 327, 328, 329, 337,
     338, 340},
    // VGA 640x480
    {-183, 4, 49, 56, 70, 79, 80, 84, 89, 94, 99, 263, 366, 439, 446, 448, 449, 457, 458, 459, 467,
     468, 470},
}};

LayoutIndex layout_for_height(int screen_max_y) {
  if (screen_max_y > 350) return VGA_LAYOUT;
  if (screen_max_y > 200) return EGA_LAYOUT;
  return CGA_LAYOUT;
}

}  // namespace chart

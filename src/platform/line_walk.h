// The pixels of a one-pixel line, end to end inclusive, each once
// (Bresenham): the graphics library draws its lines with it, and a front end
// that redraws a line finds the very pixels it took.
#pragma once

#include <algorithm>
#include <cstdlib>

namespace platform {

// Calls at(x, y, x_major) for every pixel from (x1, y1) to (x2, y2), in
// order; x_major tells whether the line runs more across than down.
template <typename At>
void walk_line(int x1, int y1, int x2, int y2, At&& at) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool x_major = dx >= dy;
  int err = (x_major ? dx : dy) / 2;
  int x = x1, y = y1;
  for (int i = 0, n = std::max(dx, dy); i <= n; ++i) {
    at(x, y, x_major);
    if (x_major) {
      x += sx;
      err -= dy;
      if (err < 0) {
        y += sy;
        err += dx;
      }
    } else {
      y += sy;
      err -= dx;
      if (err < 0) {
        x += sx;
        err += dy;
      }
    }
  }
}

}  // namespace platform

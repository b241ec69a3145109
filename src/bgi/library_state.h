// The library's own state, shared by its drawing and text halves. Not for
// callers: they go through graphics.h.
#pragma once

#include <cstdint>

#include "bgi/fonts.h"

namespace bgi::detail {

struct LibraryState {
  bool driver_egavga = false, driver_cga = false;  // registered driver images
  bool font_registered[FONT_COUNT] = {true, false, false, false};
  bool open = false;
  int error = 0;
  int max_y = 0;
  bool two_colour = false;  // CGA: any colour but black is the foreground
  int colour = 15;
  int write_mode = 0;
  int thickness = 1;
  int fill_pattern = 1, fill_colour = 15;
  int cp_x = 0, cp_y = 0;
  int font = 0, font_size = 1;
  int mult_x = 1, div_x = 1, mult_y = 1, div_y = 1;
  int justify_h = 0, justify_v = 2;
};

LibraryState& state();
// Stores a colour as the adapter holds it (0/1 on CGA).
std::uint8_t stored_colour(int colour);
// Writes one pixel, clipped, in copy or XOR mode.
void plot(int x, int y, std::uint8_t colour, bool xor_mode);
// A clipped line with both ends, thickness 1 or 3.
void raster_line(int x1, int y1, int x2, int y2, std::uint8_t colour, bool xor_mode, int thickness);
// Drops the recorded texts whose box centre lies in the rectangle.
void forget_texts_in(int left, int top, int right, int bottom);
void reset_text_style();

}  // namespace bgi::detail

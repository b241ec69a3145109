// Cells of a terminal that shows a graphics screen: what a cell holds, how
// its colours and characters are written, and the texts the graphics library
// recorded placed on the cell grid as characters, for every way of showing a
// picture that cannot show 8-pixel text legibly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/shown_colours.h"
#include "platform/terminal/probe/terminal_caps.h"

namespace platform::terminal {

struct Cell {
  char32_t glyph = U' ';
  std::int8_t fg = 7, bg = 0;  // PC colours
  bool operator==(const Cell&) const = default;
};

struct TextCell {
  int row = 0, col = 0;
  Cell cell;
  int text = -1;  // the screen's text it belongs to
};

// The screen's texts as characters on a grid of rows x cols cells, in the
// order they are to be written (a later one over an earlier one). Each stands
// on the colour it stood on in the picture, its own colour left out. A text
// that would be cut at the last column runs on into up to spare cells past
// it (the black beside a picture), which then hold it.
void place_texts(const GraphicsScreen& s, int rows, int cols, std::vector<TextCell>& out,
                 int spare = 0);
// The colours of placed texts' cells (from place_texts on a screen of the
// same texts) from what they stand on in s, where its pixels changed since.
void ground_texts(const GraphicsScreen& s, int cols, std::vector<TextCell>& cells);

}  // namespace platform::terminal

// What the terminal can show, as the probe found it: its size in cells and
// pixels, its colours, its way of showing pictures.
#pragma once

#include "platform/terminal/escape/colour_depth.h"
#include "platform/terminal/probe/graphics_protocol.h"

namespace platform::terminal {

struct TerminalCaps {
  int rows = 25, cols = 80;              // the terminal's size in cells
  int cell_width = 0, cell_height = 0;   // one cell's size in pixels, 0 when unknown
  PixelProtocol pixels = PixelProtocol::None;  // found by asking the terminal
  // The largest sixel image the terminal shows (xterm refuses a larger one
  // whole), 0 when it does not tell.
  int sixel_width = 0, sixel_height = 0;
  // A sixel pixel left unpainted keeps the image shown under it (xterm);
  // elsewhere (mlterm) it shows the terminal's background.
  bool sixel_see_through = false;
  // The zero bits of a sixel image that asks for them painted (P2 = 0) take
  // colour register 0 (xterm); elsewhere (mlterm) the terminal's own
  // background, which need not be the picture's black.
  bool sixel_zero_is_register_0 = false;
  ColourDepth depth = ColourDepth::Colours16;
  // The symbols a picture is made of where there are no pixels: braille dots
  // (2x4 a cell, the sharpest lines) or block quarters (2x2, for fonts
  // without braille).
  enum class Symbols { Braille, Blocks } symbols = Symbols::Braille;
  bool operator==(const TerminalCaps&) const = default;
};

}  // namespace platform::terminal

// Shows the graphics screen in a terminal: real pixels where the terminal
// speaks a pixel protocol, otherwise Unicode symbols, with the texts the
// graphics library drew laid over the picture as terminal characters where
// the picture is too small to show them.
#pragma once

#include <string>

#include "platform/pc.h"
#include "platform/terminal/graphics_protocol.h"

namespace platform::terminal {

struct TerminalCaps {
  int rows = 25, cols = 80;              // the terminal's size in cells
  int cell_width = 0, cell_height = 0;   // one cell's size in pixels, 0 when unknown
  PixelProtocol pixels = PixelProtocol::None;  // found by asking the terminal
  // The largest sixel image the terminal shows (xterm refuses a larger one
  // whole), 0 when it does not tell.
  int sixel_width = 0, sixel_height = 0;
  int colours = 16;                       // 8, 16, 256, or 1 << 24 for truecolour
  // The symbols a picture is made of where there are no pixels: braille dots
  // (2x4 a cell, the sharpest lines) or block quarters (2x2, for fonts
  // without braille).
  enum class Symbols { Braille, Blocks } symbols = Symbols::Braille;
  bool operator==(const TerminalCaps&) const = default;
};

class GraphicsView {
 public:
  GraphicsView();
  ~GraphicsView();
  GraphicsView(const GraphicsView&) = delete;
  GraphicsView& operator=(const GraphicsView&) = delete;

  // Appends to out what shows the screen on the whole terminal; the caller
  // writes it and owns the cursor and colours afterwards (out ends with the
  // colours reset).
  void render(const GraphicsScreen& screen, const TerminalCaps& caps, std::string& out);
  // Forget what was shown: the next render draws everything again.
  void invalidate();
  // Appends to out what takes the picture away before the text screen
  // returns (images a terminal keeps apart from its cells).
  void leave(std::string& out);

 private:
  struct State;
  State* state_;
};

}  // namespace platform::terminal

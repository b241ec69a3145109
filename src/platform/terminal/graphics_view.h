// Shows the graphics screen in a terminal: real pixels through sixel where the
// terminal has it, otherwise Unicode symbols, with the texts the graphics
// library drew laid over the picture as terminal characters.
#pragma once

#include <string>

#include "platform/pc.h"

namespace platform::terminal {

struct TerminalCaps {
  int rows = 25, cols = 80;               // the terminal's size in cells
  int pixel_width = 0, pixel_height = 0;  // its size in pixels, 0 when unknown
  bool sixel = false;                     // found by asking the terminal
  int colours = 16;                       // 8, 16, 256, or 1 << 24 for truecolour
  // The symbols a picture is made of where there is no sixel: braille dots
  // (2x4 a cell, the sharpest lines) or block quarters (2x2, for fonts
  // without braille).
  enum class Symbols { Braille, Blocks } symbols = Symbols::Braille;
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

 private:
  struct State;
  State* state_;
};

}  // namespace platform::terminal

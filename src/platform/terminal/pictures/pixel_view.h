// The graphics screen as real pixels: one image in whole cells, centred, in
// the picture's own 4:3 shape, sent through the kitty graphics protocol, sixel
// or iTerm2 inline images. After the first frame only the cells that changed
// are sent again: in rectangles around them, for kitty into its tiles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/terminal/probe/terminal_caps.h"

namespace platform::terminal {

// Where the picture goes on the terminal.
struct PictureFit {
  int cell_width = 0, cell_height = 0;  // pixels of one cell
  int top = 0, left = 0;                // the image's first cell
  int rows = 0, cols = 0;               // the cells it covers
  // The picture within the image, in pixels; black around it.
  int picture_x = 0, picture_y = 0, picture_width = 0, picture_height = 0;
  // The picture is too small for its 8-pixel texts: they (and any text
  // that comes out under 8 pixels high) are written over it as characters,
  // in place of their own pixels.
  bool texts_as_characters = false;
  // The cells right of the image to the terminal's edge, black, where a
  // text written as characters may run on.
  int spare_cols = 0;
  int width() const { return cols * cell_width; }
  int height() const { return rows * cell_height; }
  bool empty() const { return picture_width <= 0 || picture_height <= 0; }
  bool operator==(const PictureFit&) const = default;
};

// What a cell is taken to be when the terminal does not tell.
constexpr int DEFAULT_CELL_WIDTH = 8, DEFAULT_CELL_HEIGHT = 16;

// The largest picture of the screen's 4:3 shape the terminal holds (less its
// last row where an image at the bottom would scroll the screen, and within
// the largest sixel image it shows), on whole cells in the middle.
PictureFit fit_picture(const GraphicsScreen& s, const TerminalCaps& caps);

// The image's pixels of columns x0 .. x1 - 1 (all rows), one colour index
// each, row by row: black outside the picture; inside, every image pixel
// stands for a block of screen pixels and takes its strongest colour (any
// colour over black, then the commonest), so that a reduced picture loses no
// one-pixel line and an enlarged one repeats each pixel once or more.
void scale_picture(const GraphicsScreen& s, const PictureFit& fit, int x0, int x1,
                   std::vector<std::uint8_t>& out);

class PixelView {
 public:
  PixelView();
  ~PixelView();
  PixelView(const PixelView&) = delete;
  PixelView& operator=(const PixelView&) = delete;

  // Appends to out what shows the screen (caps.pixels names the protocol);
  // nothing when nothing changed.
  void render(const GraphicsScreen& screen, const TerminalCaps& caps, std::string& out);
  void invalidate();
  void leave(std::string& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::terminal

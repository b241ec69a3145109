// Draws the PC's 80x25 text screen on a terminal, writing only what changed
// since the last frame: cursor moves and colour changes where cells differ.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/pc.h"
#include "platform/shown_cells.h"
#include "platform/terminal/escape/colour_depth.h"

namespace platform::terminal {

// The key that quits while the terminal is too small to show the screen (the
// message names it): the only way out when the terminal cannot be enlarged.
constexpr char SIZE_MESSAGE_QUIT_KEY = 'Q';

struct CursorState {
  int row = 0, col = 0;
  bool visible = true;
  int start = 6, end = 7;  // scan lines of the BIOS cursor shape
};

// Where the text screen's top-left cell stands on a terminal of rows x cols
// cells: centred in one larger than the screen.
struct TextOrigin {
  int row = 0, col = 0;
};
TextOrigin text_screen_origin(int rows, int cols);

class ScreenRenderer {
 public:
  explicit ScreenRenderer(ColourDepth depth = ColourDepth::Colours256);
  void set_depth(ColourDepth depth);  // the next frame is drawn in full
  ColourDepth depth() const { return depth_; }

  // Appends to out what turns the terminal, rows x cols cells large, from
  // what it shows into the given screen (VIDEO_BYTES of video memory) with the
  // given cursor, centred. A terminal smaller than the screen gets a message
  // instead.
  void render(const std::uint8_t* video, const CursorState& cursor, int rows, int cols, std::string& out);
  // The terminal's contents are unknown (resized, drawn over): the next frame
  // clears it and draws every cell.
  void invalidate();

 private:
  void move_to(int row, int col, std::string& out);
  void set_pen(std::uint8_t attr, std::string& out);
  void show_too_small(int rows, int cols, std::string& out);

  ColourDepth depth_;
  std::array<std::string, 256> sgr_;
  ShownCells<std::uint16_t> shown_;  // character | attribute << 8
  int pen_ = -1;                   // attribute the terminal draws with, -1 unknown
  int at_row_ = -1, at_col_ = -1;  // where the terminal's cursor is, -1 unknown
  int cursor_on_ = -1;             // cursor shown (1), hidden (0), unknown (-1)
  int cursor_style_ = -1;
  int small_rows_ = -1, small_cols_ = -1;  // size the message was shown for
  TextOrigin origin_;                      // where the screen is drawn
};

}  // namespace platform::terminal

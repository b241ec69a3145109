// What the terminal told us in its answers to the start-up questions (and
// to the sixel area question after a resize), from the input parser's
// answer events.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/terminal/input/input_event.h"

namespace platform::terminal {

struct TerminalAnswers {
  // Whether the primary device attributes offer sixel graphics.
  std::optional<bool> sixel;
  // Whether the kitty graphics query (id 31) was answered with OK.
  std::optional<bool> kitty_graphics;
  // The pixel size of one cell (CSI 16 t), and of the sixel graphics area
  // (XTSMGRAPHICS), width then height.
  std::optional<std::pair<int, int>> cell_pixels, graphics_area;
  // How many answers of these kinds came so far.
  int answers = 0;
  // The cursor style (DECRQSS of DECSCUSR: 0 to 6), and where the cursor
  // is, row then column from 1 (CPR or DECXCPR).
  std::optional<int> cursor_style;
  std::optional<std::pair<int, int>> cursor_position;

  // A DEC private mode's state (1 set, 2 reset, 0 unknown to the terminal,
  // 3/4 permanently set/reset), once reported.
  std::optional<int> dec_mode(int mode) const;

  void note(const TerminalAnswer& answer);

 private:
  std::vector<std::pair<int, int>> dec_modes_;  // mode, reported value
};

}  // namespace platform::terminal

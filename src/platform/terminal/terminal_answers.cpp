/*
 * Sorts each terminal answer by its introducer, then by marker, intermediates and final byte, and
 * keeps what it reports. An answer that fits no pattern changes nothing, so an empty optional
 * means no usable answer has come. Cursor style, cursor position and mode reports are stored
 * without raising the answers count.
 */
#include "platform/terminal/terminal_answers.h"

#include <algorithm>
#include <string_view>

namespace platform::terminal {

std::optional<int> TerminalAnswers::dec_mode(int mode) const {
  for (const auto& [m, value] : dec_modes_) {
    if (m == mode) return value;
  }
  return std::nullopt;
}

void TerminalAnswers::note(const TerminalAnswer& a) {
  if (a.introducer == '_') {
    // The only such command a terminal sends us answers the kitty graphics
    // query: "Gi=31;OK", or an error text in place of the OK.
    const std::string_view text = a.text;
    if (text.starts_with("Gi=31;")) {
      kitty_graphics = text.substr(6) == "OK";
      ++answers;
    }
    return;
  }
  if (a.introducer == 'P') {
    // "1$r" and the style with " q": the answer about the cursor style.
    const std::string_view text = a.text;
    // Six characters leave room for one digit, at index 3: "1$r2 q" gives 2.
    if (text.size() == 6 && text.starts_with("1$r") && text.ends_with(" q") && text[3] >= '0' && text[3] <= '6')
      cursor_style = text[3] - '0';
    return;
  }
  if (a.introducer != '[') return;
  const bool no_intermediates = a.intermediates[0] == 0;
  if (a.marker == '?' && no_intermediates && a.final == 'c') {
    bool has = false;
    // The first parameter is the terminal's class, not a feature, so the search starts at 1: 62;4
    // offers sixel.
    for (int i = 1; i < a.count; ++i) has = has || a.number(i) == 4;
    sixel = has;
    ++answers;
  } else if (a.marker == 0 && no_intermediates && a.final == 't' && a.number(0) == 6 && a.number(1) > 0 &&
             a.number(2) > 0) {
    // Height comes before width in this answer: 6;16;8 is stored as {8, 16}.
    cell_pixels = {a.number(2), a.number(1)};
    ++answers;
  } else if (a.marker == '?' && no_intermediates && a.final == 'S' && a.number(0) == 2 && a.number(1, 0) == 0 &&
             a.number(2) > 0 && a.number(3) > 0) {
    graphics_area = {a.number(2), a.number(3)};
    ++answers;
  } else if (a.marker == '?' && a.intermediates[0] == '$' && a.intermediates[1] == 0 && a.final == 'y' &&
             a.number(0) >= 0) {
    const int mode = a.number(0);
    // A newer report replaces the old one, since dec_mode returns the first match.
    std::erase_if(dec_modes_, [mode](const auto& m) { return m.first == mode; });
    dec_modes_.emplace_back(mode, a.number(1, 0));
  } else if (no_intermediates && a.final == 'R' && (a.marker == '?' || a.marker == 0) && a.number(0) > 0 &&
             a.number(1) > 0) {
    cursor_position = {a.number(0), a.number(1)};
  }
}

}  // namespace platform::terminal

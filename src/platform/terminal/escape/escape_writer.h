// Everything the terminal front end writes to the terminal is put together
// here: numbers, UTF-8 characters, cursor moves and the colours of the PC's
// 16 at every colour depth.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/escape/colour_depth.h"

namespace platform::terminal {

void append_int(int v, std::string& out);
void append_utf8(char32_t c, std::string& out);
// CUP to a cell, row and column counted from 0 (the column left out when it
// is the first).
void append_move_to(int row, int col, std::string& out);
// CUF: n cells to the right (n at least 1).
void append_move_right(int n, std::string& out);
// The shortest way from cell from_row, from_col (where the cursor is known
// to be, not past the last column) to row, col: CUP, or the moves up or
// down and back or on that go there.
void append_move_from(int from_row, int from_col, int row, int col, std::string& out);
// The cursor shown or hidden (DECTCEM), and its style (DECSCUSR: 1 a
// blinking block, 3 a blinking underline, 0 the terminal's default).
void append_cursor_shown(bool shown, std::string& out);
void append_cursor_style(int style, std::string& out);
// The colours back to the terminal's own (SGR 0), and the whole screen
// cleared in them (ED 2).
void append_default_colours(std::string& out);
void append_clear_screen(std::string& out);

// The ANSI colour (0-15) a terminal with 8 or 16 colours of its own palette
// shows for a PC colour: the nearest in hue, brown as red rather than the
// palette's yellow, which in most palettes is a light one.
int ansi_colour(int pc);

// A whole SGR for PC colours fg and bg (0-15) in what the depth shows. Where
// the palette is the terminal's own (8 or 16 colours) and a text would come
// out in its background's colour, it is shown black or white instead,
// whichever stands out from the ground, as it stands out on a PC. Depths
// that show bright colours in bold start from the terminal's defaults.
void append_colours(int fg, int bg, ColourDepth depth, std::string& out);
// The same where was_fg on was_bg are in effect (from append_colours; -1:
// not known): where the depth sets the two apart, only the one that
// differs.
void append_colours_from(int was_fg, int was_bg, int fg, int bg, ColourDepth depth, std::string& out);

// The SGR of a PC text attribute (low nibble foreground, bits 4-6
// background, bit 7 blink), starting from the terminal's defaults.
std::string attribute_sgr(std::uint8_t attr, ColourDepth depth);

}  // namespace platform::terminal

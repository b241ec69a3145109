/*
 * Turns cursor moves, characters and PC colours into escape sequences appended to a caller's
 * string; nothing here is sent or remembered, so the caller must know the cursor position and the
 * colours in effect. Colour requests pass through colour_parameters, which picks the SGR numbers
 * for the depth, while its callers add the opening, any leading reset and the closing 'm'. The
 * incremental functions, append_move_from and append_colours_from, build candidate text first and
 * then append only what is needed.
 */
#include "platform/terminal/escape/escape_writer.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "platform/palette.h"
#include "platform/terminal/escape/pc_palette.h"

namespace platform::terminal {
namespace {

// PC colour -> the ANSI colour of a palette of the terminal's own.
constexpr std::array<int, 16> ANSI_COLOUR = {0, 4, 2, 6, 1, 5, 1, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Brightness as a weighted sum of red, green and blue; the weights add up to 1000, so the
// threshold of 127 is scaled alike and the sum stays in integers.
bool light(int pc) {
  const platform::Rgb& c = platform::PC_PALETTE[static_cast<std::size_t>(pc)];
  return 299 * c[0] + 587 * c[1] + 114 * c[2] > 127 * 1000;
}

// A parameter, after the one before it or the '['.
void add(int v, std::string& out) {
  // Looks at the last character, so out must already hold at least the '['.
  if (out.back() != '[') out += ';';
  append_int(v, out);
}

// What a monochrome display makes of the colours: reverse video on a light
// background, underline for foreground 1, nothing for black on black.
void mono_parameters(int fg, int bg, std::string& out) {
  if (bg != 0) add(7, out);
  else if ((fg & 7) == 0) add(8, out);
  else if ((fg & 7) == 1) add(4, out);
  // Bold comes on top of whichever attribute was chosen; 7 on 0 adds no parameter at all.
  if (fg & 8) add(1, out);
}

// The SGR parameters of the colours, each after a ';' or the '['.
void colour_parameters(int fg, int bg, ColourDepth depth, std::string& out) {
  switch (depth) {
    case ColourDepth::Mono:
      mono_parameters(fg, bg, out);
      return;
    case ColourDepth::Console:
      // Its palette is the PC's: the ANSI colours are the PC's own.
      if (fg & 8) add(1, out);
      // Only the low three bits pick the colour, brightness being the bold above: fg 12 gives 1
      // and then 31. A background loses its bright bit.
      add(30 + ansi_of(fg & 7), out);
      add(40 + ansi_of(bg & 7), out);
      return;
    case ColourDepth::Colours8:
    case ColourDepth::Colours16: {
      const bool eight = depth == ColourDepth::Colours8;
      int f = ANSI_COLOUR[static_cast<std::size_t>(fg)];
      const int b = ANSI_COLOUR[static_cast<std::size_t>(bg)];
      // Different PC colours can land on one terminal colour: 4 and 6 both map to 1. With 8
      // colours only the low three bits count, since bold does not change the number sent. Equal
      // fg and bg are left alone, so text hidden on purpose stays hidden.
      if (fg != bg && (eight ? (f & 7) == (b & 7) : f == b)) f = light(bg) ? 0 : 15;
      if (eight) {
        if (f & 8) add(1, out);
        add(30 + (f & 7), out);
        add(40 + (b & 7), out);
      } else {
        // Bright colours have their own range: 9 becomes 91 here, and a background of 12 becomes
        // 104 below.
        add(f < 8 ? 30 + f : 90 + f - 8, out);
        add(b < 8 ? 40 + b : 100 + b - 8, out);
      }
      return;
    }
    case ColourDepth::Colours256:
      add(38, out), add(5, out), add(VGA_256[static_cast<std::size_t>(fg)], out);
      add(48, out), add(5, out), add(VGA_256[static_cast<std::size_t>(bg)], out);
      return;
    case ColourDepth::TrueColour:
      add(38, out), add(2, out);
      for (int c : platform::PC_PALETTE[static_cast<std::size_t>(fg)]) add(c, out);
      add(48, out), add(2, out);
      for (int c : platform::PC_PALETTE[static_cast<std::size_t>(bg)]) add(c, out);
      return;
  }
}

bool bold_for_bright(ColourDepth depth) {
  return depth == ColourDepth::Mono || depth == ColourDepth::Console || depth == ColourDepth::Colours8;
}

}  // namespace

void append_int(int v, std::string& out) {
  // Room for the longest 32-bit value, the 11 characters of -2147483648. to_chars writes no
  // terminator, so the end comes from result.ptr.
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, v);
  out.append(digits, result.ptr);
}

// The lead byte tells the length and each later byte carries six bits: U+2588 becomes E2 96 88. c
// is taken to be a valid code point.
void append_utf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void append_move_to(int row, int col, std::string& out) {
  out += "\x1b[";
  append_int(row + 1, out);
  if (col > 0) {
    out += ';';
    append_int(col + 1, out);
  }
  out += 'H';
}

void append_move_right(int n, std::string& out) {
  out += "\x1b[";
  if (n > 1) append_int(n, out);
  out += 'C';
}

void append_move_from(int from_row, int from_col, int row, int col, std::string& out) {
  std::string moves;
  const auto relative = [&moves](int n, char up, char down) {
    if (n == 0) return;
    moves += "\x1b[";
    if (std::abs(n) > 1) append_int(std::abs(n), moves);
    moves += n < 0 ? up : down;
  };
  relative(row - from_row, 'A', 'B');
  // Up to three backspaces are shorter than the four bytes of a numbered move left; from four on
  // they gain nothing.
  if (col < from_col && from_col - col <= 3)
    moves.append(static_cast<std::size_t>(from_col - col), '\b');
  else
    relative(col - from_col, 'D', 'C');
  std::string to;
  append_move_to(row, col, to);
  // A tie goes to the absolute move: from 5,10 to 6,12 both take 7 bytes. When the cursor is
  // already there, moves is empty and nothing is appended.
  out += moves.size() < to.size() ? moves : to;
}

void append_cursor_shown(bool shown, std::string& out) { out += shown ? "\x1b[?25h" : "\x1b[?25l"; }

void append_cursor_style(int style, std::string& out) {
  out += "\x1b[";
  append_int(style, out);
  out += " q";
}

void append_default_colours(std::string& out) { out += "\x1b[0m"; }

void append_clear_screen(std::string& out) { out += "\x1b[2J"; }

int ansi_colour(int pc) { return ANSI_COLOUR[static_cast<std::size_t>(pc & 15)]; }

void append_colours(int fg, int bg, ColourDepth depth, std::string& out) {
  out += "\x1b[";
  // Bold is only ever switched on by the parameters, so the reset must come first to drop it from
  // earlier colours: 12 on 1 with 8 colours gives 0;1;31;44.
  if (bold_for_bright(depth)) out += '0';
  colour_parameters(fg & 15, bg & 15, depth, out);
  out += 'm';
}

void append_colours_from(int was_fg, int was_bg, int fg, int bg, ColourDepth depth, std::string& out) {
  // Where bright means bold, a colour number alone cannot take the bold back, so these depths get
  // the whole sequence.
  if (was_fg < 0 || was_bg < 0 || bold_for_bright(depth)) {
    append_colours(fg, bg, depth, out);
    return;
  }
  // Each colour's parameters: those of the foreground come first, in as
  // many as the depth takes.
  const int fg_parameters = depth == ColourDepth::Colours256 ? 3 : depth == ColourDepth::TrueColour ? 5 : 1;
  // Cuts the list at the ';' that ends the foreground: with 256 colours, 1 on 0 splits into
  // 38;5;19 and 48;5;16.
  const auto parts = [&](int f, int b) {
    std::string all = "[";
    colour_parameters(f & 15, b & 15, depth, all);
    std::size_t split = 0;
    for (int n = 0; n < fg_parameters; ++n) split = all.find(';', split + 1);
    return std::pair{all.substr(1, split - 1), all.substr(split + 1)};
  };
  const auto [was_f, was_b] = parts(was_fg, was_bg);
  const auto [now_f, now_b] = parts(fg, bg);
  // Compares the parameters rather than the PC colours, because with 16 colours a new background
  // alone can change the foreground sent: 4 on 0 is 31, but on 6 it turns black or white.
  if (was_f == now_f && was_b == now_b) return;
  out += "\x1b[";
  if (was_f != now_f) out += now_f;
  if (was_f != now_f && was_b != now_b) out += ';';
  if (was_b != now_b) out += now_b;
  out += 'm';
}

// The leading 0 also ends a blink left by an earlier attribute. With 16 colours, 0x9E is 14 on 1
// blinking and gives 0;93;44;5.
std::string attribute_sgr(std::uint8_t attr, ColourDepth depth) {
  std::string s = "\x1b[0";
  colour_parameters(attr & 0x0F, (attr >> 4) & 0x07, depth, s);
  if (attr & 0x80) add(5, s);
  s += 'm';
  return s;
}

}  // namespace platform::terminal

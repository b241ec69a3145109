// The glyphs of the library's four fonts, generated at build time from the
// system's font packages (tools/font_gen.py): font 0 is a PC 8x8 console font
// indexed by code page 437, fonts 1-3 are stroked fonts for the printable ASCII
// characters.
#pragma once

#include <array>
#include <cstdint>

namespace bgi {

constexpr int FONT_COUNT = 4;

// One byte per row, top row first, leftmost pixel in the highest bit.
using BitmapGlyph = std::array<std::uint8_t, 8>;
extern const std::array<BitmapGlyph, 256> BITMAP_FONT_8X8;

// A stroke point in font units, y growing downwards; x == PEN_UP lifts the pen
// before the next point.
struct StrokePoint {
  std::int8_t x, y;
};
constexpr std::int8_t PEN_UP = -128;

struct StrokeGlyph {
  std::int8_t left, right;       // the advance runs from left to right
  std::uint16_t first, count;    // its points in StrokeFont::points
};

constexpr int STROKE_FIRST_CHAR = 32;
constexpr int STROKE_CHAR_COUNT = 95;  // ' ' .. '~'

struct StrokeFont {
  int top, bottom;       // font units spanned by every glyph, top to bottom
  int height_px;         // textheight at the 1/1 scaling
  const StrokeGlyph* glyphs;  // STROKE_CHAR_COUNT entries
  const StrokePoint* points;
};

extern const StrokeFont TRIPLEX_STROKES;
extern const StrokeFont SMALL_STROKES;
extern const StrokeFont SANS_SERIF_STROKES;

}  // namespace bgi

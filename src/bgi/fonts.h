// The glyphs of the library's stroked fonts 1-3, generated at build time from
// the Hershey fonts (tools/font_gen.py), for the printable ASCII characters.
// Font 0 is the PC's 8x8 text font (platform/text_font.h).
#pragma once

#include <cstdint>

namespace bgi {

constexpr int FONT_COUNT = 4;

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

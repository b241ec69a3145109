// The PC's text fonts, indexed by code page 437 and generated at build time
// from the system's console fonts (tools/pc_font_gen.py): the 8x8 font the
// graphics library draws text with, and the 8x16 font of the VGA text screen.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// One byte per row, top row first, leftmost pixel in the highest bit.
template <int ROWS>
using Glyph = std::array<std::uint8_t, ROWS>;

extern const std::array<Glyph<8>, 256> FONT_8X8;
extern const std::array<Glyph<16>, 256> FONT_8X16;

// A VGA text cell is 9 pixels wide: the ninth column is blank, except for the
// line-drawing characters C0h-DFh, whose eighth column it repeats so that
// lines join up.
constexpr int TEXT_CELL_WIDTH = 9;
constexpr int TEXT_CELL_HEIGHT = 16;
constexpr bool repeats_ninth_column(std::uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

}  // namespace platform

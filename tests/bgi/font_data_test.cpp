// The glyph tables generated from the system's font packages.
#include "bgi/fonts.h"

#include <gtest/gtest.h>

namespace {

int ink(const bgi::BitmapGlyph& g) {
  int n = 0;
  for (auto row : g) n += __builtin_popcount(row);
  return n;
}

TEST(FontData, EveryCodePage437GlyphButTheBlanksHasInk) {
  for (int code = 0; code < 256; ++code) {
    const bool blank = code == 0 || code == 0x20 || code == 0xFF;
    EXPECT_EQ(ink(bgi::BITMAP_FONT_8X8[static_cast<std::size_t>(code)]) == 0, blank) << code;
  }
  // Looked up by code page 437, not Latin-1: 0xB3 is the vertical box line,
  // 0xDB the full block, 0xC4 the horizontal line.
  for (auto row : bgi::BITMAP_FONT_8X8[0xB3]) EXPECT_NE(row, 0);
  EXPECT_EQ(ink(bgi::BITMAP_FONT_8X8[0xDB]), 64);
  int rows_with_ink = 0;
  for (auto row : bgi::BITMAP_FONT_8X8[0xC4]) rows_with_ink += row == 0xFF;
  EXPECT_GE(rows_with_ink, 1);
  // Letters differ from each other.
  EXPECT_NE(bgi::BITMAP_FONT_8X8['O'], bgi::BITMAP_FONT_8X8['Q']);
}

TEST(FontData, StrokedGlyphsStayInTheirAdvanceAndTheFontsHeight) {
  for (const bgi::StrokeFont* f : {&bgi::TRIPLEX_STROKES, &bgi::SMALL_STROKES, &bgi::SANS_SERIF_STROKES}) {
    for (int i = 0; i < bgi::STROKE_CHAR_COUNT; ++i) {
      const bgi::StrokeGlyph& g = f->glyphs[i];
      SCOPED_TRACE(static_cast<char>(bgi::STROKE_FIRST_CHAR + i));
      EXPECT_GT(g.right, g.left);
      EXPECT_EQ(g.count == 0, i == 0) << "only the space has no strokes";
      for (int k = 0; k < g.count; ++k) {
        const bgi::StrokePoint& p = f->points[g.first + k];
        if (p.x == bgi::PEN_UP) continue;
        EXPECT_GE(p.x, g.left);
        EXPECT_LE(p.x, g.right);
        EXPECT_GE(p.y, f->top);
        EXPECT_LE(p.y, f->bottom);
      }
    }
  }
}

}  // namespace

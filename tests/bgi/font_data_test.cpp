// The stroked glyph tables generated from the Hershey fonts.
#include "bgi/fonts.h"

#include <gtest/gtest.h>

namespace {

TEST(FontData, StrokedGlyphsStayInTheirAdvanceAndTheFontsHeight) {
  for (const bgi::StrokeFont* f : {&bgi::TRIPLEX_STROKES, &bgi::SMALL_STROKES, &bgi::SANS_SERIF_STROKES}) {
    for (int i = 0; i < bgi::STROKE_CHAR_COUNT; ++i) {
      const bgi::StrokeGlyph& g = f->glyphs[i];
      SCOPED_TRACE(static_cast<char>(bgi::STROKE_FIRST_CHAR + i));
      EXPECT_GT(g.right, g.left);
      // The space is glyph 0, so comparing the two conditions catches both an empty glyph
      // elsewhere and a space that has strokes.
      EXPECT_EQ(g.count == 0, i == 0) << "only the space has no strokes";
      for (int k = 0; k < g.count; ++k) {
        const bgi::StrokePoint& p = f->points[g.first + k];
        // A pen-up entry carries a marker in x, not a coordinate, so it must skip the range checks
        // below.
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

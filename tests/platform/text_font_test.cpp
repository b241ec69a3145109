// The PC's text fonts generated from the system's console fonts.
#include "platform/text_font.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

template <int ROWS>
int ink(const platform::Glyph<ROWS>& g) {
  int n = 0;
  for (auto row : g) n += __builtin_popcount(row);
  return n;
}

template <int ROWS>
void expect_code_page_437(const std::array<platform::Glyph<ROWS>, 256>& font) {
  for (int code = 0; code < 256; ++code) {
    const bool blank = code == 0 || code == 0x20 || code == 0xFF;
    EXPECT_EQ(ink<ROWS>(font[static_cast<std::size_t>(code)]) == 0, blank) << code;
  }
  // Looked up by code page 437, not Latin-1: 0xB3 is the vertical box line,
  // 0xDB the full block, 0xC4 the horizontal line.
  for (auto row : font[0xB3]) EXPECT_NE(row, 0);
  EXPECT_EQ(ink<ROWS>(font[0xDB]), 8 * ROWS);
  int rows_with_ink = 0;
  for (auto row : font[0xC4]) rows_with_ink += row == 0xFF;
  EXPECT_GE(rows_with_ink, 1);
  // Letters differ from each other.
  EXPECT_NE(font['O'], font['Q']);
}

TEST(TextFont, EveryCodePage437GlyphButTheBlanksHasInk) {
  {
    SCOPED_TRACE("8x8");
    expect_code_page_437<8>(platform::FONT_8X8);
  }
  {
    SCOPED_TRACE("8x16");
    expect_code_page_437<16>(platform::FONT_8X16);
  }
}

TEST(TextFont, OnlyTheLineDrawingCharactersRepeatTheirEighthColumn) {
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(platform::repeats_ninth_column(static_cast<std::uint8_t>(code)), code >= 0xC0 && code <= 0xDF)
        << code;
  // The double horizontal line reaches the cell's right edge, so the repeated
  // column joins it to the next cell.
  int right_edge = 0;
  for (auto row : platform::FONT_8X16[0xCD]) right_edge += row & 1;
  EXPECT_EQ(right_edge, 2);
}

}  // namespace

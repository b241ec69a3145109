// Text of our graphics library: fonts, sizes, justification, extents, and the
// record of drawn texts.
#include <gtest/gtest.h>

#include <string>

#include "bgi_fixture.h"

using namespace bgi_test;
using platform::Adapter;

namespace {

// Size 0 selects the user's own scale, multx / divx across and multy / divy down, measured against
// size 4 of the font. Left at 1, the factors give the size 4 proportions.
struct Style {
  const char* what;
  int font, size;
  int multx = 1, divx = 1, multy = 1, divy = 1;
};

void apply(const Style& s) {
  // The factors are set on each call, also for styles that leave them at 1, so that none are
  // carried over from the style before.
  bgi::setusercharsize(s.multx, s.divx, s.multy, s.divy);
  bgi::settextstyle(s.font, bgi::HORIZ_DIR, s.size);
  // A failed ASSERT leaves just this helper, not the test that called it, which then goes on with
  // the previous style. Reading the result here also clears it for the caller.
  ASSERT_EQ(bgi::graphresult(), bgi::GR_OK) << s.what;
}

// Two tests run through this table, the one on extents and the one on centring, so a new entry has
// to meet the tolerances of both.
const Style STYLES[] = {
    {"8x8", bgi::DEFAULT_FONT, 1},
    {"8x8 doubled", bgi::DEFAULT_FONT, 2},
    {"triplex normal", bgi::TRIPLEX_FONT, 4},
    {"triplex 3", bgi::TRIPLEX_FONT, 3},
    {"triplex quarter height", bgi::TRIPLEX_FONT, 0, 1, 1, 1, 4},
    {"small 3/4", bgi::SMALL_FONT, 0, 1, 1, 3, 4},
    {"small wide", bgi::SMALL_FONT, 0, 2, 1, 3, 4},
    {"small 3/2 x 3/4", bgi::SMALL_FONT, 0, 3, 2, 3, 4},
    {"sans 1", bgi::SANS_SERIF_FONT, 1},
    {"sans 7", bgi::SANS_SERIF_FONT, 7},
};

TEST_F(Graphics, EveryFontDrawsWithinTheExtentItReports) {
  for (const Style& s : STYLES) {
    SCOPED_TRACE(s.what);
    bgi::cleardevice();
    apply(s);
    // Tall letters, brackets and descenders are mixed so that the lit pixels come close to the
    // full height.
    const std::string text = "Jg|(Wm) 12:30";
    bgi::outtextxy(20, 30, text);
    // For the plain 8x8 font the 13 characters give w = 104 and h = 8. The text may then light
    // columns 20 to 123 and rows 30 to 37, must come within 1 + 104 / 20 = 6 pixels of either
    // side, and must span at least 6 rows.
    const int w = bgi::textwidth(text), h = bgi::textheight(text);
    const Box b = bounding_box(lit_pixels());
    ASSERT_FALSE(b.empty());
    EXPECT_GE(b.left, 20);
    EXPECT_GE(b.top, 30);
    EXPECT_LE(b.right, 20 + w - 1);
    EXPECT_LE(b.bottom, 30 + h - 1);
    // ... and fills it, but for the side bearings of the first and last glyph.
    EXPECT_LE(b.left - 20, 1 + w / 20);
    EXPECT_LE(20 + w - 1 - b.right, 1 + w / 20);
    EXPECT_GE(b.bottom - b.top + 1, h * 3 / 4);
  }
}

TEST_F(Graphics, WidthsAndHeightsFollowTheSize) {
  apply({"", bgi::DEFAULT_FONT, 1});
  EXPECT_EQ(bgi::textwidth("Best"), 32);
  EXPECT_EQ(bgi::textheight("H"), 8);
  EXPECT_EQ(bgi::textwidth(""), 0);
  apply({"", bgi::DEFAULT_FONT, 3});
  EXPECT_EQ(bgi::textwidth("Best"), 96);
  EXPECT_EQ(bgi::textheight("H"), 24);

  apply({"", bgi::TRIPLEX_FONT, 4});
  const int w4 = bgi::textwidth("Prediction"), h4 = bgi::textheight("H");
  // Size 0 with 2/1 across and 1/2 down is compared with size 4, which stands for a scale of one.
  // The tolerances leave room for rounding to whole pixels.
  apply({"", bgi::TRIPLEX_FONT, 0, 2, 1, 1, 2});
  EXPECT_NEAR(bgi::textwidth("Prediction"), 2 * w4, 2);
  EXPECT_NEAR(bgi::textheight("H"), h4 / 2, 1);
  apply({"", bgi::TRIPLEX_FONT, 8});  // size 8 is two and a half times size 4
  EXPECT_NEAR(bgi::textheight("H"), h4 * 5 / 2, 2);
  // A wider text is wider.
  EXPECT_GT(bgi::textwidth("Predictions"), bgi::textwidth("Prediction"));
}

// The chart's texts fit the bands their layout gives them.
TEST(TextFits, ChartTextsFitTheirBands) {
  struct Case {
    const char* what;
    Adapter adapter;
    Style style;
    const char* text;
    int y;
    int below;      // the first row the text must stay above
    int max_width;  // what it must fit across
  };
  // Rows and widths are written out here and not read from the chart's layout, so a change of the
  // layout has to be repeated in this table.
  const Case cases[] = {
      {"VGA banner", Adapter::Vga, {"", bgi::TRIPLEX_FONT, 4}, "Quillfin Prediction", 16, 49, 638},
      {"EGA banner", Adapter::Ega, {"", bgi::TRIPLEX_FONT, 3}, "Quillfin Prediction", 16, 41, 638},
      {"CGA banner", Adapter::Cga, {"", bgi::TRIPLEX_FONT, 0, 1, 1, 1, 4}, "Quillfin Prediction", 9,
       18, 638},
      {"CGA status", Adapter::Cga, {"", bgi::SMALL_FONT, 0, 1, 1, 3, 4},
       "Computing and Smoothing Fishing Prediction Curve ...", 18, 26, 638},
      {"CGA title", Adapter::Cga, {"", bgi::SMALL_FONT, 0, 1, 1, 3, 4},
       "Chart of Sioux Falls Predictions { 1994 }", 0, 8, 638},
      {"VGA day label", Adapter::Vga, {"", bgi::SANS_SERIF_FONT, 1}, "am Wed Sep 28 pm", 56, 79, 205},
      {"EGA day label", Adapter::Ega, {"", bgi::SANS_SERIF_FONT, 1}, "am Wed Sep 28 pm", 48, 71, 205},
      {"CGA day label", Adapter::Cga, {"", bgi::SMALL_FONT, 0, 2, 1, 3, 4}, "am Wed Sep 28 pm", 25, 33,
       205},
      {"CGA moon line", Adapter::Cga, {"", bgi::SMALL_FONT, 0, 3, 2, 3, 4},
       "Moon is 45% illuminated   \xb3   Moon is 52% illuminated", 192, 200, 638},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_graphics(c.adapter);
    apply(c.style);
    bgi::outtextxy(1, c.y, c.text);
    const Box b = bounding_box(lit_pixels());
    // The VGA banner starts at row 16 and must end above row 49, so its height may be 33 at most,
    // and the last check asks for at least 33 * 2 / 3 = 22. Both the reported height and the
    // pixels really lit are held to the limit.
    EXPECT_LT(c.y + bgi::textheight(c.text) - 1, c.below);
    EXPECT_LT(b.bottom, c.below);
    EXPECT_LE(bgi::textwidth(c.text), c.max_width);
    // Big enough to fill most of the band it was given.
    EXPECT_GE(bgi::textheight(c.text), (c.below - c.y) * 2 / 3);
  }
  // Being a plain TEST, this has no TearDown to reset the library.
  bgi::reset_library();
}

TEST_F(Graphics, CentredTextStandsAroundItsX) {
  for (const Style& s : STYLES) {
    SCOPED_TRACE(s.what);
    bgi::cleardevice();
    apply(s);
    bgi::settextjustify(bgi::CENTER_TEXT, bgi::TOP_TEXT);
    bgi::outtextxy(320, 100, "MOON");
    const Box b = bounding_box(lit_pixels());
    // The lit pixels may sit off centre by the side bearings of the outer glyphs, hence a
    // tolerance that grows with the width: 4.2 pixels for the 32 of the plain 8x8 font.
    EXPECT_NEAR((b.left + b.right) / 2.0, 320, 1 + bgi::textwidth("MOON") / 10.0);
    EXPECT_GE(b.top, 100);
    const auto& t = platform::graphics().texts.back();
    // The record holds the left edge after justification, not the x passed in: 320 - 32 / 2 = 304
    // for the 8x8 font.
    EXPECT_EQ(t.x, 320 - bgi::textwidth("MOON") / 2);
    EXPECT_EQ(t.y, 100);
    EXPECT_EQ(t.justify, bgi::CENTER_TEXT);
  }
}

TEST_F(Graphics, TextIsCopiedEvenInXorModeAndKeepsItsColour) {
  bgi::setwritemode(bgi::XOR_PUT);
  bgi::setcolor(bgi::LIGHTMAGENTA);
  bgi::outtextxy(0, 0, "H");
  // With XOR the second H would wipe out the first and leave the screen black.
  bgi::outtextxy(0, 0, "H");
  const auto lit = lit_pixels();
  EXPECT_FALSE(lit.empty());
  for (auto [x, y] : lit) EXPECT_EQ(bgi::getpixel(x, y), bgi::LIGHTMAGENTA);

  open_graphics(Adapter::Cga);
  bgi::setcolor(bgi::YELLOW);
  bgi::outtextxy(0, 0, "H");
  for (auto [x, y] : lit_pixels()) EXPECT_EQ(bgi::getpixel(x, y), 1);
}

TEST_F(Graphics, BitmapGlyphsFollowCodePage437) {
  // 0xB3 is the thin vertical box line: one column lit in every row.
  bgi::outtextxy(0, 0, "\xb3");
  const auto lit = lit_pixels();
  EXPECT_EQ(lit.size(), 16u);  // two pixels wide in the PC font
  // A box of 2 columns by 8 rows has room for exactly the 16 pixels counted, so the bar has no
  // gaps from top to bottom.
  const Box b = bounding_box(lit);
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.bottom, 7);
  EXPECT_EQ(b.right - b.left, 1);
}

TEST_F(Graphics, DrawnTextsAreRecordedUntilErased) {
  bgi::setcolor(bgi::YELLOW);
  bgi::outtextxy(100, 40, "Rise");
  apply({"", bgi::SANS_SERIF_FONT, 1});
  bgi::setcolor(bgi::LIGHTRED);
  bgi::outtextxy(300, 60, "am Sat Jan 01 pm");
  // Taken by reference, so the checks after each erasure see the current records.
  auto& texts = platform::graphics().texts;
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Rise");
  EXPECT_EQ(texts[0].x, 100);
  EXPECT_EQ(texts[0].y, 40);
  EXPECT_EQ(texts[0].width, 32);
  EXPECT_EQ(texts[0].height, 8);
  EXPECT_EQ(texts[0].colour, bgi::YELLOW);
  EXPECT_EQ(texts[1].colour, bgi::LIGHTRED);
  EXPECT_EQ(texts[1].width, bgi::textwidth("am Sat Jan 01 pm"));

  bgi::setfillstyle(bgi::EMPTY_FILL, 0);
  bgi::bar(0, 0, 639, 30);  // elsewhere: both stay
  EXPECT_EQ(texts.size(), 2u);
  // "Rise" takes up columns 100 to 131 and rows 40 to 47, all of it inside this bar. The earlier
  // bar stopped at row 30, and the other text starts at row 60.
  bgi::bar(90, 35, 140, 50);  // over "Rise"
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "am Sat Jan 01 pm");
  bgi::cleardevice();
  EXPECT_TRUE(texts.empty());
}

TEST_F(Graphics, RejectedTextStylesKeepThePreviousOne) {
  struct Case {
    const char* what;
    int font, direction, size, error;
  };
  // The last two cases use fonts that are offered, so the refusal has to come from the direction
  // or the size.
  const Case cases[] = {
      {"font 4", 4, 0, 1, bgi::GR_INVALID_FONT_NUM},
      {"font -1", -1, 0, 1, bgi::GR_INVALID_FONT_NUM},
      {"vertical", 1, 1, 4, bgi::GR_ERROR},
      {"size 11", 3, 0, 11, bgi::GR_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bgi::settextstyle(c.font, c.direction, c.size);
    EXPECT_EQ(bgi::graphresult(), c.error);
    // A height of 8 is the default font at size 1, in force since the fixture started graphics; a
    // refused call must change neither font nor size.
    EXPECT_EQ(bgi::textheight("H"), 8);
  }
  // A stroked font that was never registered.
  bgi::reset_library();
  // The driver alone is registered, so graphics starts but the triplex font cannot be found. The
  // 8x8 font needs no registration and stays in use.
  bgi::registerfarbgidriver(&bgi::EGAVGA_DRIVER_IMAGE);
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(driver, mode, "");
  ASSERT_EQ(bgi::graphresult(), bgi::GR_OK);
  bgi::settextstyle(bgi::TRIPLEX_FONT, 0, 4);
  EXPECT_EQ(bgi::graphresult(), bgi::GR_FONT_NOT_FOUND);
  EXPECT_EQ(bgi::textheight("H"), 8);
}

}  // namespace

// Start-up, lines, rectangles, bars and pixels of our graphics library.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bgi_fixture.h"

using namespace bgi_test;
using platform::Adapter;

namespace {

TEST(InitGraph, DetectPicksTheAdaptersHighestMode) {
  struct Case {
    Adapter adapter;
    int driver, mode, max_y, bios_mode, max_colour;
  };
  const Case cases[] = {
      {Adapter::Vga, bgi::VGA, bgi::VGA_HI, 479, 18, 15},
      {Adapter::Ega, bgi::EGA, bgi::EGA_HI, 349, 16, 15},
      {Adapter::Cga, bgi::CGA, bgi::CGA_HI, 199, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bios_mode);
    open_graphics(c.adapter);
    // Both variables are read and written by initgraph: DETECT goes in, and the chosen driver and
    // mode come out for the checks below.
    int driver = bgi::DETECT, mode = 0;
    // open_graphics has already started graphics but keeps the chosen driver and mode to itself,
    // so the test closes and starts again. The registered drivers have to survive closegraph for
    // this second start to work.
    bgi::closegraph();
    bgi::initgraph(driver, mode, "");
    EXPECT_EQ(bgi::graphresult(), bgi::GR_OK);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(bgi::getmaxx(), 639);
    EXPECT_EQ(bgi::getmaxy(), c.max_y);
    EXPECT_EQ(bgi::getmaxcolor(), c.max_colour);
    const auto& g = platform::graphics();
    EXPECT_TRUE(g.active);
    EXPECT_EQ(g.width, 640);
    // getmaxy is the last row, not the number of rows: 479 on the VGA means a height of 480.
    EXPECT_EQ(g.height, c.max_y + 1);
    EXPECT_EQ(g.bios_mode, c.bios_mode);
    bgi::closegraph();
    EXPECT_FALSE(platform::graphics().active);
  }
}

TEST(InitGraph, FailuresAreReportedOnceWithTheirMessage) {
  struct Case {
    const char* what;
    Adapter adapter;
    bool cga_driver;
    int driver, mode;
    int error;
  };
  // Detection and drivers fail separately: a CGA that is found but has no registered driver gives
  // GR_NO_DRIVER, as does a driver number nobody knows. A registered driver asked for a mode that
  // the adapter or the driver itself lacks gives GR_INVALID_MODE.
  const Case cases[] = {
      {"no adapter", Adapter::None, true, bgi::DETECT, 0, bgi::GR_NOT_DETECTED},
      {"CGA without its driver", Adapter::Cga, false, bgi::DETECT, 0, bgi::GR_NO_DRIVER},
      {"VGA driver on an EGA", Adapter::Ega, true, bgi::VGA, bgi::VGA_HI, bgi::GR_INVALID_MODE},
      {"EGA driver, CGA mode", Adapter::Vga, true, bgi::EGA, bgi::CGA_HI, bgi::GR_INVALID_MODE},
      {"unknown driver", Adapter::Vga, true, 7, 0, bgi::GR_NO_DRIVER},
  };
  // A set, because cases share codes: the five cases use three different errors, which with GR_OK
  // makes four codes and so four texts.
  std::set<int> codes = {bgi::GR_OK};
  std::set<std::string> messages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::reset_machine();
    bgi::reset_library();
    bgi::registerfarbgidriver(&bgi::EGAVGA_DRIVER_IMAGE);
    if (c.cga_driver) bgi::registerfarbgidriver(&bgi::CGA_DRIVER_IMAGE);
    platform::set_adapter(c.adapter);
    // Fresh copies for each case, since a failed initgraph overwrites driver with the error code.
    int driver = c.driver, mode = c.mode;
    bgi::initgraph(driver, mode, "");
    EXPECT_EQ(driver, c.error);
    EXPECT_EQ(bgi::graphresult(), c.error);
    EXPECT_EQ(bgi::graphresult(), bgi::GR_OK) << "reading the result clears it";
    EXPECT_FALSE(platform::graphics().active);
    codes.insert(c.error);
    messages.insert(bgi::grapherrormsg(c.error));
  }
  messages.insert(bgi::grapherrormsg(bgi::GR_OK));
  EXPECT_EQ(messages.size(), codes.size()) << "every failure has its own text";
  // A plain TEST has no fixture to tear down, so the registrations are dropped by hand.
  bgi::reset_library();
}

TEST(InitGraph, OnlyLinkedImagesRegister) {
  bgi::reset_library();
  // Registering reports by its return value, negative for a refusal, and needs no graphics
  // started.
  EXPECT_LT(bgi::registerfarbgidriver(nullptr), 0);
  EXPECT_LT(bgi::registerfarbgifont(nullptr), 0);
  EXPECT_GE(bgi::registerfarbgidriver(&bgi::EGAVGA_DRIVER_IMAGE), 0);
  EXPECT_GE(bgi::registerfarbgidriver(&bgi::CGA_DRIVER_IMAGE), 0);
  EXPECT_GE(bgi::registerfarbgifont(&bgi::TRIPLEX_FONT_IMAGE), 0);
  EXPECT_GE(bgi::registerfarbgifont(&bgi::SMALL_FONT_IMAGE), 0);
  EXPECT_GE(bgi::registerfarbgifont(&bgi::SANS_SERIF_FONT_IMAGE), 0);
}

TEST_F(Graphics, DrawingWithoutGraphicsIsAnError) {
  bgi::closegraph();
  bgi::line(0, 0, 5, 5);
  // The result is read before getpixel is called, so the error can only come from closegraph or
  // line.
  EXPECT_EQ(bgi::graphresult(), bgi::GR_NO_INIT);
  EXPECT_EQ(bgi::getpixel(0, 0), 0);
}

TEST_F(Graphics, LinesIncludeBothEnds) {
  struct Case {
    int x1, y1, x2, y2;
    std::set<Pixel> pixels;
  };
  // The last case shows how ties fall: the ideal heights for x from 0 to 4 are 0, 0.5, 1, 1.5 and
  // 2, and the lit rows are 0, 0, 1, 1 and 2, so a half stays on the row nearer the start.
  const Case cases[] = {
      {10, 10, 10, 10, {{10, 10}}},
      {3, 5, 7, 5, {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
      {7, 5, 3, 5, {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
      {2, 8, 2, 4, {{2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    // lit_pixels reads the whole screen, so what the case before drew has to go first.
    bgi::cleardevice();
    bgi::line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(lit_pixels(), c.pixels);
  }
}

TEST_F(Graphics, ThickLinesWidenAcrossTheirDirection) {
  // The extra width lies on both sides of the line and adds nothing at its ends: the vertical line
  // covers 3 by 3 pixels, the horizontal one 4 by 3.
  bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::THICK_WIDTH);
  bgi::line(100, 20, 100, 22);  // vertical: three columns wide
  std::set<Pixel> want;
  for (int x = 99; x <= 101; ++x)
    for (int y = 20; y <= 22; ++y) want.insert({x, y});
  EXPECT_EQ(lit_pixels(), want);

  bgi::cleardevice();
  bgi::line(10, 50, 13, 50);  // horizontal: three rows high
  want.clear();
  for (int x = 10; x <= 13; ++x)
    for (int y = 49; y <= 51; ++y) want.insert({x, y});
  EXPECT_EQ(lit_pixels(), want);

  bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
  bgi::cleardevice();
  bgi::line(10, 50, 13, 50);
  EXPECT_EQ(lit_pixels().size(), 4u);
}

TEST_F(Graphics, XorTwiceRestoresWhatWasThere) {
  // A patterned background, so a pixel touched twice or not restored shows.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) bgi::putpixel(x, y, (x * 7 + y * 3) % 16);
  // This has to be a copy; a reference would follow the drawing and the comparison would hold
  // whatever happened.
  const auto before = platform::graphics().pixels;
  bgi::setwritemode(bgi::XOR_PUT);
  bgi::setcolor(bgi::YELLOW);
  for (int thickness : {bgi::NORM_WIDTH, bgi::THICK_WIDTH}) {
    bgi::setlinestyle(bgi::SOLID_LINE, 0, thickness);
    // XORing the same colour again cancels it, in whatever order overlapping figures are drawn.
    // The thin line over (5, 5) turns background 2 into 2 ^ 14 = 12, and the second pass turns 12
    // back into 2.
    for (int pass = 0; pass < 2; ++pass) {
      bgi::line(5, 5, 50, 30);
      bgi::line(40, 2, 12, 55);
      bgi::rectangle(3, 4, 44, 40);
      bgi::rectangle(20, 20, 20, 25);
    }
    EXPECT_EQ(platform::graphics().pixels, before) << "thickness " << thickness;
  }
  // Once: the colour is XORed in, not copied.
  bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
  bgi::putpixel(70, 70, bgi::LIGHTRED);
  bgi::line(70, 70, 71, 70);
  EXPECT_EQ(bgi::getpixel(70, 70), bgi::LIGHTRED ^ bgi::YELLOW);
  EXPECT_EQ(bgi::getpixel(71, 70), bgi::YELLOW);
}

TEST_F(Graphics, DrawingIsClippedToTheScreen) {
  bgi::line(-100, -100, 800, 800);  // the diagonal through (0, 0) .. (479, 479)
  const auto lit = lit_pixels();
  // The screen's 480 rows limit the diagonal, not its 640 columns, so one pixel is left for each
  // row.
  EXPECT_EQ(lit.size(), 480u);
  EXPECT_TRUE(lit.count({0, 0}));
  EXPECT_TRUE(lit.count({479, 479}));

  bgi::cleardevice();
  bgi::putpixel(-1, 5, 15);
  bgi::putpixel(640, 5, 15);
  bgi::putpixel(5, 480, 15);
  bgi::line(1000, -5, 2000, -5);
  bgi::line(-40000, 10, 40000, 10);  // beyond the adapter's 16-bit range
  // Exactly one full row: the three pixels and the line above the screen left nothing behind.
  EXPECT_EQ(lit_pixels().size(), 640u);
  // Row 10 is lit up to both edges, so a 0 here means that reading off the screen gives black
  // rather than a neighbouring pixel.
  EXPECT_EQ(bgi::getpixel(-1, 10), 0);
  EXPECT_EQ(bgi::getpixel(640, 10), 0);

  bgi::setfillstyle(bgi::SOLID_FILL, bgi::WHITE);
  bgi::bar(630, 470, 700, 900);
  EXPECT_EQ(bgi::getpixel(639, 479), bgi::WHITE);
  EXPECT_EQ(bgi::getpixel(629, 479), 0);
  // No check follows; the call only has to return without trouble when clipping leaves nothing to
  // fill.
  bgi::bar(700, 10, 800, 20);  // wholly off the screen
}

TEST_F(Graphics, BarsFillInclusiveRectangles) {
  bgi::setfillstyle(bgi::SOLID_FILL, bgi::LIGHTGREEN);
  bgi::bar(12, 8, 10, 6);  // corners in either order
  std::set<Pixel> want;
  for (int x = 10; x <= 12; ++x)
    for (int y = 6; y <= 8; ++y) want.insert({x, y});
  EXPECT_EQ(lit_pixels(), want);
  EXPECT_EQ(bgi::getpixel(11, 7), bgi::LIGHTGREEN);

  // The empty fill erases to black whatever its colour; no outline is drawn.
  bgi::setfillstyle(bgi::EMPTY_FILL, bgi::WHITE);
  bgi::setwritemode(bgi::XOR_PUT);  // bars are never XORed
  // XORing black would leave these pixels as they were, so their going dark shows that the fill is
  // copied. Four of the nine go and five stay.
  bgi::bar(11, 7, 12, 8);
  want.erase({11, 7}), want.erase({11, 8}), want.erase({12, 7}), want.erase({12, 8});
  EXPECT_EQ(lit_pixels(), want);
}

TEST_F(Graphics, RectangleIsAnInclusiveOutline) {
  bgi::setcolor(bgi::WHITE);
  bgi::rectangle(0, 10, 639, 479);
  const auto lit = lit_pixels();
  // The top and bottom rows hold 640 pixels each and the corners belong to them, so each side adds
  // only rows 11 to 478, which is 468.
  EXPECT_EQ(lit.size(), 2u * 640 + 2u * 468);
  for (Pixel p : {Pixel{0, 10}, Pixel{639, 10}, Pixel{0, 479}, Pixel{639, 479}, Pixel{0, 200}})
    EXPECT_TRUE(lit.count(p)) << p.first << "," << p.second;
  EXPECT_FALSE(lit.count({1, 11}));
}

// However small, a rectangle is its whole outline: every pixel of its
// border lit, in either order of the corners, and nothing inside.
TEST_F(Graphics, SmallRectanglesAreWholeOutlines) {
  struct Case {
    int left, top, right, bottom;
  };
  const Case cases[] = {
      {10, 10, 15, 12},  // three high: the sides are one pixel each
      {15, 12, 10, 10},  // the same, corners given the other way round
      {10, 10, 15, 11},  // two high: top and bottom only
      {10, 10, 15, 10},  // one high
      {20, 20, 20, 22},  // one wide, three high
      {20, 20, 22, 24},  // three wide: one pixel inside
  };
  bgi::setcolor(bgi::WHITE);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " " << c.right << "," << c.bottom);
    bgi::cleardevice();
    bgi::rectangle(c.left, c.top, c.right, c.bottom);
    const int x0 = std::min(c.left, c.right), x1 = std::max(c.left, c.right);
    const int y0 = std::min(c.top, c.bottom), y1 = std::max(c.top, c.bottom);
    std::set<Pixel> want;
    // The expected outline is built from the definition, a pixel on any of the four borders, so
    // flat shapes need no special case. For 20,20 to 22,24 that is 15 pixels less the 3 inside.
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (x == x0 || x == x1 || y == y0 || y == y1) want.insert({x, y});
    EXPECT_EQ(lit_pixels(), want);
  }
}

TEST_F(Graphics, RelativeAndAbsoluteMovesTrackThePosition) {
  // The position goes from (10, 20) to (12, 20), (12, 22), (17, 22) and last (16, 22). moverel
  // draws nothing, so columns 13 to 15 of row 22 stay dark.
  bgi::moveto(10, 20);
  bgi::lineto(12, 20);
  bgi::linerel(0, 2);
  bgi::moverel(5, 0);
  EXPECT_EQ(bgi::getx(), 17);
  EXPECT_EQ(bgi::gety(), 22);
  bgi::linerel(-1, 0);
  bgi::line(100, 100, 101, 100);  // line() leaves the position alone
  EXPECT_EQ(bgi::getx(), 16);
  const std::set<Pixel> want = {{10, 20}, {11, 20}, {12, 20}, {12, 21}, {12, 22},
                                {16, 22}, {17, 22}, {100, 100}, {101, 100}};
  EXPECT_EQ(lit_pixels(), want);
  bgi::cleardevice();
  // Clearing the screen also takes the position back to the left edge, so a relative move
  // afterwards doesn't continue from the old place.
  EXPECT_EQ(bgi::getx(), 0);
  EXPECT_TRUE(lit_pixels().empty());
}

TEST_F(Graphics, CgaHasTwoColours) {
  // This replaces the VGA screen the fixture opened, resetting machine and library on the way.
  open_graphics(Adapter::Cga);
  bgi::setcolor(bgi::YELLOW);
  bgi::line(0, 0, 3, 0);
  bgi::putpixel(5, 5, bgi::LIGHTRED);
  bgi::putpixel(6, 5, bgi::BLACK);
  bgi::setfillstyle(bgi::SOLID_FILL, bgi::LIGHTGREEN);
  bgi::bar(10, 10, 11, 11);
  // With one bit a pixel, each of the bright colours used here is stored as 1 and only BLACK as 0.
  EXPECT_EQ(bgi::getpixel(2, 0), 1);
  EXPECT_EQ(bgi::getpixel(5, 5), 1);
  EXPECT_EQ(bgi::getpixel(6, 5), 0);
  EXPECT_EQ(bgi::getpixel(11, 11), 1);
  bgi::setwritemode(bgi::XOR_PUT);
  // XOR works on the stored bit: yellow counts as 1, and 1 ^ 1 = 0. Column 2 lies past the line's
  // end and keeps its 1.
  bgi::line(0, 0, 1, 0);
  EXPECT_EQ(bgi::getpixel(0, 0), 0);
  EXPECT_EQ(bgi::getpixel(2, 0), 1);
}

TEST_F(Graphics, UnofferedStylesAreRejectedAndKeepTheOldOne) {
  bgi::setlinestyle(bgi::SOLID_LINE, 0, 2);
  // Reading the result also clears it, so the second GR_ERROR has to come from setwritemode.
  EXPECT_EQ(bgi::graphresult(), bgi::GR_ERROR);
  bgi::setwritemode(5);
  EXPECT_EQ(bgi::graphresult(), bgi::GR_ERROR);
  bgi::line(10, 10, 12, 10);
  EXPECT_EQ(lit_pixels().size(), 3u) << "still thin lines in copy mode";
}

}  // namespace

// Where the picture stands in the window's drawable area.
#include "platform/window/vga_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using platform::window::changed_areas;
using platform::window::IndexImage;
using platform::window::picture_area;
using platform::window::picture_rect;
using platform::window::Rect;
using platform::window::source_of;

// The largest 4:3 picture at whole multiples of the source's width, centred;
// in an area too small even for 640 pixels (a window manager that ignores
// the window's minimum size), the picture stays 640 wide and its middle is
// shown: scaled below, the chart would lose pixel columns of its letters
// ("White Dass"), the text screen more than the blank ninth column of its
// cells.
TEST(PictureRect, WholeMultiplesCentredAndNeverNarrowerThan640) {
  struct Case {
    int w, h, source;
    Rect want;
  };
  const Case cases[] = {
      {720, 540, 720, {0, 0, 720, 540}},
      {1000, 600, 640, {180, 60, 640, 480}},
      {1600, 1000, 640, {160, 20, 1280, 960}},
      // Room for less than twice: once, not scaled up unevenly.
      {1200, 900, 720, {240, 180, 720, 540}},
      // Between 640 and the text screen's 720: scaled, dropping only the
      // ninth column of each cell at 640.
      {640, 480, 720, {0, 0, 640, 480}},
      {500, 400, 640, {-70, -40, 640, 480}},
      {500, 400, 720, {-70, -40, 640, 480}},
      {300, 600, 640, {-170, 60, 640, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " of " + std::to_string(c.source));
    const Rect r = picture_rect(c.w, c.h, c.source);
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.w, c.want.w);
    EXPECT_EQ(r.h, c.want.h);
  }
}

IndexImage image(int w, int h) { return {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, 1)}; }

// What changed between two frames, as rectangles around each run of
// changed rows: what the window sends to the display.
TEST(ChangedAreas, EachRunOfChangedRowsAsWideAsItsChanges) {
  const IndexImage before = image(640, 480);
  std::vector<Rect> changed;
  EXPECT_FALSE(changed_areas(before, before, changed));
  EXPECT_TRUE(changed.empty());

  IndexImage now = before;
  now.pixels[5 * 640 + 7] = 2;  // one pixel
  ASSERT_TRUE(changed_areas(now, before, changed));
  EXPECT_EQ(changed, (std::vector<Rect>{{7, 5, 1, 1}}));

  // A cursor line moved: the old column and the new, rows 100..299; and a
  // text far below it.
  now = before;
  for (int y = 100; y < 300; ++y) now.pixels[y * 640 + 320] = 0, now.pixels[y * 640 + 323] = 15;
  for (int x = 10; x < 50; ++x) now.pixels[470 * 640 + x] = 4;
  now.pixels[471 * 640 + 60] = 4;
  ASSERT_TRUE(changed_areas(now, before, changed));
  EXPECT_EQ(changed, (std::vector<Rect>{{320, 100, 4, 200}, {10, 470, 51, 2}}));

  // Another size (another mode): all of it.
  ASSERT_TRUE(changed_areas(image(640, 350), before, changed));
  EXPECT_EQ(changed, (std::vector<Rect>{{0, 0, 640, 350}}));
}

// The picture pixels an area of the source shows are exactly those the
// scaling maps into it, at whole factors and at uneven ones.
TEST(PictureArea, ThePicturePixelsThatShowTheArea) {
  struct Case {
    int source_w, source_h, w, h;
    Rect area;
  };
  const Case cases[] = {
      {640, 480, 1280, 960, {320, 100, 4, 200}},  // twice: each pixel 2x2
      {640, 350, 1280, 960, {0, 7, 640, 3}},      // EGA's rows shown 2 or 3 times
      {640, 200, 720, 540, {13, 199, 1, 1}},      // the last row of CGA's
      {720, 400, 640, 480, {9, 16, 9, 16}},       // narrower: a cell loses a column
      {720, 400, 1440, 1080, {0, 0, 720, 400}},   // all of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source_w) + "x" + std::to_string(c.source_h) + " in " + std::to_string(c.w) +
                 "x" + std::to_string(c.h));
    const Rect a = picture_area(c.area, c.source_w, c.source_h, c.w, c.h);
    for (int x = 0; x < c.w; ++x) {
      const int sx = source_of(x, c.source_w, c.w);
      ASSERT_EQ(x >= a.x && x < a.x + a.w, sx >= c.area.x && sx < c.area.x + c.area.w) << "column " << x;
    }
    for (int y = 0; y < c.h; ++y) {
      const int sy = source_of(y, c.source_h, c.h);
      ASSERT_EQ(y >= a.y && y < a.y + a.h, sy >= c.area.y && sy < c.area.y + c.area.h) << "row " << y;
    }
  }
}

// The text screen tells which cells it drew again: one cell, a row's span,
// the cursor's old and new cells.
TEST(UpdateTextScreen, TellsTheCellsItDrew) {
  std::array<std::uint8_t, platform::VIDEO_BYTES> video{};
  for (std::size_t i = 0; i < video.size(); i += 2) video[i] = ' ', video[i + 1] = 0x17;
  platform::window::TextScreen screen;
  screen.video = video.data();
  platform::window::ShownText shown;
  IndexImage out;
  std::vector<Rect> drawn;
  ASSERT_TRUE(update_text_screen(screen, shown, out, drawn));
  EXPECT_EQ(drawn, (std::vector<Rect>{{0, 0, 720, 400}})) << "the first frame whole";
  EXPECT_FALSE(update_text_screen(screen, shown, out, drawn));

  video[(3 * 80 + 10) * 2] = 'A';
  video[(3 * 80 + 12) * 2] = 'B';
  video[(20 * 80 + 79) * 2 + 1] = 0x4F;
  ASSERT_TRUE(update_text_screen(screen, shown, out, drawn));
  EXPECT_EQ(drawn, (std::vector<Rect>{{90, 48, 27, 16}, {711, 320, 9, 16}}));

  screen.cursor = {true, 5, 2, 6, 7};
  ASSERT_TRUE(update_text_screen(screen, shown, out, drawn));
  EXPECT_EQ(drawn, (std::vector<Rect>{{0, 0, 9, 16}, {18, 80, 9, 16}})) << "the cursor from 0,0 to 5,2";
}

}  // namespace

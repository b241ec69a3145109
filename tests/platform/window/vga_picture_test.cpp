// Where the picture stands in the window's drawable area.
#include "platform/window/vga_picture.h"

#include <gtest/gtest.h>

namespace {

using platform::window::picture_rect;
using platform::window::Rect;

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

}  // namespace

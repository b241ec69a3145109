// What the terminal shows of the PC: the graphics screen over the text
// screen while it is active, and the size message over either.
#include "platform/terminal/presenter/screen_presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::terminal::CursorState;
using platform::terminal::PixelProtocol;
using platform::terminal::ScreenPresenter;
using platform::terminal::TerminalCaps;

TerminalCaps sixel(int rows, int cols) {
  TerminalCaps caps;
  caps.rows = rows;
  caps.cols = cols;
  caps.cell_width = 8;
  caps.cell_height = 16;
  caps.pixels = PixelProtocol::Sixel;
  return caps;
}

TEST(ScreenPresenter, TheSizeMessageShowsOverTheChartAndTheChartComesBackWhole) {
  platform::GraphicsScreen chart;
  chart.active = true;
  chart.width = 640;
  chart.height = 480;
  chart.bios_mode = 18;
  // One colour for all 640 x 480 pixels is enough here, since the checks look for the start of the
  // image and not its contents.
  chart.pixels.assign(640 * 480, 14);
  std::vector<std::uint8_t> video(platform::VIDEO_BYTES, 0x07);
  ScreenPresenter presenter;
  // The lambda captures chart by reference, so a later change to it reaches the next frame. Each
  // call starts with an empty string while the presenter lives on, so the result is what that one
  // frame sent.
  auto frame = [&](const TerminalCaps& caps) {
    std::string out;
    presenter.frame(chart, video.data(), CursorState{}, caps, out);
    return out;
  };
  const std::string image = "\x1bP0;1q";
  EXPECT_NE(frame(sixel(25, 80)).find(image), std::string::npos);
  EXPECT_TRUE(presenter.showing_graphics());
  EXPECT_EQ(frame(sixel(25, 80)), "") << "nothing changed";

  const std::string small = frame(sixel(20, 60));
  EXPECT_NE(small.find("at least 80 x 25"), std::string::npos) << small;
  EXPECT_EQ(small.find(image), std::string::npos);
  // One row short of 25 is already too small, even with all 80 columns.
  EXPECT_TRUE(ScreenPresenter::too_small(sixel(24, 80)));

  const std::string back = frame(sixel(25, 80));
  EXPECT_NE(back.find(image), std::string::npos) << "the chart drawn whole again";
  EXPECT_EQ(back.find("at least"), std::string::npos);
  EXPECT_EQ(presenter.mouse_origin(sixel(31, 100)).row, 0) << "the picture covers the terminal";

  chart.active = false;
  // The output is not needed, but the call is: it hands the presenter the chart that is no longer
  // active.
  frame(sixel(31, 100));
  EXPECT_FALSE(presenter.showing_graphics());
  // 31 rows leave 6 beside the 25 of text, half of them above: 3. Likewise (100 - 80) / 2 gives
  // column 10.
  EXPECT_EQ(presenter.mouse_origin(sixel(31, 100)).row, 3) << "the text screen centred";
  EXPECT_EQ(presenter.mouse_origin(sixel(31, 100)).col, 10);
}

}  // namespace

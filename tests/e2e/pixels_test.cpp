// The chart in real pixels, as a terminal that speaks a pixel protocol shows
// it: every image the program sends is decoded and placed where the
// terminal would place it, and the picture is compared pixel for pixel with
// the chart quillfin-report draws, through the documented scaling.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pixel_terminal.h"
#include "platform/terminal/pictures/pixel_view.h"
#include "quillfin_screens.h"

namespace {

using e2e::PixelTerminal;
using e2e::PtyProgram;
using e2e::TempDir;
using platform::terminal::PixelProtocol;

// The VGA chart's cursor line runs from the yellow rule to the curve's base
// line; its read-out stands in the box of the "Working" sign.
constexpr int CURSOR_TOP = 79, CURSOR_BOTTOM = 446;
constexpr int READOUT_X0 = 573, READOUT_X1 = 637, READOUT_Y0 = 18, READOUT_Y1 = 25;

// The chart of today at the place a new user starts with, as the interactive program's
// framebuffer holds it with the cursor at the given column.
platform::GraphicsScreen report_chart(const TempDir& dir, int cursor) {
  const std::string png = dir.file("chart.png");
  const std::string command = std::string(QUILLFIN_REPORT_BINARY) + " chart --no-cursor --place 'Aurora Center' --png " + png;
  platform::GraphicsScreen s;
  if (std::system(command.c_str()) != 0) return s;
  std::vector<int> pixels;
  if (!e2e::decode_png(e2e::read_file(png), s.width, s.height, pixels)) return s;
  s.active = true;
  s.bios_mode = 18;
  s.pixels.assign(pixels.begin(), pixels.end());
  for (int y = CURSOR_TOP; y <= CURSOR_BOTTOM; ++y) s.pixels[static_cast<std::size_t>(y * s.width + cursor)] ^= 15;
  return s;
}

// Pixels that differ from the chart through the scaling, black around it;
// the read-out's box is left out where the cursor stands inside the chart.
int differences(const PixelTerminal& t, const platform::GraphicsScreen& s,
                const platform::terminal::TerminalCaps& caps, bool readout, std::string& first) {
  const auto f = platform::terminal::fit_picture(s, caps);
  std::vector<std::uint8_t> image;
  platform::terminal::scale_picture(s, f, 0, f.width(), image);
  int n = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const int ix = x - f.left * f.cell_width, iy = y - f.top * f.cell_height;
      const bool inside = ix >= 0 && iy >= 0 && ix < f.width() && iy < f.height();
      if (readout && inside) {
        const int sx = (ix - f.picture_x) * s.width / f.picture_width;
        const int sy = (iy - f.picture_y) * s.height / f.picture_height;
        if (sx >= READOUT_X0 - 1 && sx <= READOUT_X1 + 1 && sy >= READOUT_Y0 - 1 && sy <= READOUT_Y1 + 1)
          continue;
      }
      const int want = inside ? image[static_cast<std::size_t>(iy * f.width() + ix)] : 0;
      const int shown = t.pixel(x, y);
      if (shown != want && n++ == 0)
        first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(shown) +
                " instead of " + std::to_string(want);
    }
  return n;
}

// The characters written over the pictures, row by row, for a failure's message.
std::string characters(const PixelTerminal& t, int rows, int cols) {
  std::string text;
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (int c = 0; c < cols; ++c) line += t.character(r, c) >= U' ' && t.character(r, c) < 0x7F ? static_cast<char>(t.character(r, c)) : '.';
    text += "\n" + line;
  }
  return text;
}

TEST(Pixels, EveryProtocolShowsTheExactChartOnWholeCellsAndStepsCheaply) {
  struct Case {
    const char* name;
    PixelProtocol protocol;
    int rows, cols, cw, ch;
  };
  // Two sizes each, the chart enlarged a little and more.
  const Case cases[] = {
      {"sixel", PixelProtocol::Sixel, 45, 110, 6, 13}, {"sixel", PixelProtocol::Sixel, 40, 120, 8, 16},
      {"kitty", PixelProtocol::Kitty, 40, 100, 9, 20}, {"kitty", PixelProtocol::Kitty, 50, 160, 7, 15},
      {"iterm", PixelProtocol::Iterm, 40, 120, 8, 16}, {"iterm", PixelProtocol::Iterm, 45, 110, 6, 13},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.name) + " " + std::to_string(k.cols) + "x" + std::to_string(k.rows));
    TempDir dir;
    auto options = e2e::quillfin_in(dir);
    options.rows = k.rows;
    options.cols = k.cols;
    options.cell_width = k.cw;
    options.cell_height = k.ch;
    options.env = {{"QUILLFIN_GRAPHICS", k.name}};
    platform::terminal::TerminalCaps caps;
    caps.rows = k.rows;
    caps.cols = k.cols;
    caps.cell_width = k.cw;
    caps.cell_height = k.ch;
    caps.pixels = k.protocol;

    PtyProgram p(options);
    ASSERT_TRUE(p.wait_for_text("Graphically display the predictions")) << p.screen().screen_text();
    const platform::GraphicsScreen opened = report_chart(dir, 638);
    ASSERT_TRUE(opened.active);
    const platform::GraphicsScreen stepped = report_chart(dir, 637);
    const std::size_t menu_bytes = p.output().size();

    PixelTerminal t(k.rows, k.cols, k.cw, k.ch);
    std::size_t fed = menu_bytes;
    std::string first;
    auto shows = [&](const platform::GraphicsScreen& s, bool readout) {
      return [&, readout](const e2e::VirtualTerminal&) {
        t.feed(std::string_view(p.output()).substr(fed));
        fed = p.output().size();
        return differences(t, s, caps, readout, first) == 0;
      };
    };
    p.type("c");
    EXPECT_TRUE(p.wait_for(shows(opened, false))) << first << characters(t, k.rows, k.cols);
    EXPECT_EQ(t.problems(), std::vector<std::string>{});
    const int held = t.kitty_images_held();
    const std::size_t chart_end = p.output().size();

    p.key(VTERM_KEY_LEFT);
    EXPECT_TRUE(p.wait_for(shows(stepped, true))) << first;
    EXPECT_EQ(t.problems(), std::vector<std::string>{});
    EXPECT_EQ(t.kitty_images_held(), held) << "no pile-up of images";
    EXPECT_LT(p.output().size() - chart_end, 3000u) << "a cursor step sends only what changed";

    p.key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(p.wait_for_text("Graphically display the predictions")) << p.screen().screen_text();
    t.feed(std::string_view(p.output()).substr(fed));
    EXPECT_EQ(t.kitty_images_held(), 0) << "the text screen takes the images away";
    p.key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(p.wait_exit(), 0);
  }
}

TEST(Pixels, KittyGraphicsAreTakenWhereTheTerminalAnswersTheQuery) {
  TempDir dir;
  auto options = e2e::quillfin_in(dir);
  options.cell_width = 6;  // the chart's texts come as characters
  options.cell_height = 13;
  options.answers = {{"\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\", "\x1b_Gi=31;OK\x1b\\"}};
  PtyProgram p(options);
  ASSERT_TRUE(p.wait_for(e2e::menu_shown)) << p.screen().screen_text();
  p.type("c");
  ASSERT_TRUE(p.wait_for([&](const e2e::VirtualTerminal&) {
    return p.output().find("\x1b_Ga=T,f=100") != std::string::npos;
  }));
  // Nothing of the answer arrived as keys: the chart stays.
  p.settle();
  EXPECT_TRUE(p.wait_for(e2e::chart_done)) << p.screen().screen_text();
  p.key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(p.wait_for(e2e::menu_shown));
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

TEST(Pixels, SixelStaysWithinTheAreaTheTerminalShowsAlsoAfterAResize) {
  // xterm refuses a sixel image larger than its limit whole; it tells the
  // area it shows, the window or the limit, whichever is smaller.
  const std::string query = "\x1b[?2;1;0S";
  TempDir dir;
  auto options = e2e::quillfin_in(dir);
  options.rows = 40;
  options.cols = 120;
  options.cell_width = 6;
  options.cell_height = 13;
  options.env = {{"QUILLFIN_GRAPHICS", "sixel"}};
  options.answers = {{query, "\x1b[?2;0;480;390S"}};
  PtyProgram p(options);
  ASSERT_TRUE(p.wait_for_text("Graphically display the predictions")) << p.screen().screen_text();
  PixelTerminal t(40, 120, 6, 13);
  std::size_t fed = p.output().size();
  auto widest_image = [&](int width) {
    return [&, width](const e2e::VirtualTerminal&) {
      t.feed(std::string_view(p.output()).substr(fed));
      fed = p.output().size();
      return !t.placed().empty() && t.placed().back().width == width;
    };
  };
  p.type("c");
  // 480 pixels are 80 cells of 6: the picture 480x360 on 28 rows of 13.
  ASSERT_TRUE(p.wait_for(widest_image(480)));
  EXPECT_EQ(t.placed().back().height, 28 * 13);
  EXPECT_EQ(t.problems(), std::vector<std::string>{});

  // A larger window: the program asks again, and the larger area gets a
  // larger picture.
  p.answer(query, "\x1b[?2;0;600;520S");
  p.resize(45, 130);
  t = PixelTerminal(45, 130, 6, 13);
  EXPECT_TRUE(p.wait_for(widest_image(600)));
  EXPECT_EQ(t.problems(), std::vector<std::string>{});
  p.key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(p.wait_for_text("Graphically display the predictions"));
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

}  // namespace

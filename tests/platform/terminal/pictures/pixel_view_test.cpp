// The picture in real pixels: where it goes on the terminal, how it is
// scaled, and what each protocol sends, decoded as a terminal would and
// compared pixel for pixel with the framebuffer through that scaling.
#include "platform/terminal/pictures/pixel_view.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bgi/graphics.h"
#include "pixel_terminal.h"
#include "platform/terminal/encoders/image_encoder.h"
#include "platform/terminal/pictures/graphics_view.h"
#include "platform/terminal/probe/probe.h"

using platform::GraphicsScreen;
using platform::terminal::append_base64;
using platform::terminal::append_kitty_image;
using platform::terminal::fit_picture;
using platform::terminal::CLEAR;
using platform::terminal::encode_sixel_rows;
using platform::terminal::GraphicsView;
using platform::terminal::PictureFit;
using platform::terminal::PixelProtocol;
using platform::terminal::scale_picture;
using platform::terminal::TerminalCaps;

namespace {

TerminalCaps caps(int rows, int cols, int cw, int ch, PixelProtocol p) {
  TerminalCaps c;
  c.rows = rows;
  c.cols = cols;
  c.cell_width = cw;
  c.cell_height = ch;
  c.pixels = p;
  return c;
}

// A black screen of the PC's.
GraphicsScreen blank(int width, int height, int bios_mode) {
  platform::graphics_open(width, height, bios_mode);
  return platform::graphics();
}

// A chart's kinds of drawing: frame, one-pixel rules and ticks, bands with
// black times cut out, 8x8 texts and a curve (cut off on the EGA and CGA
// screens).
void draw_chart_like(platform::Adapter adapter = platform::Adapter::Vga) {
  platform::reset_machine();
  bgi::reset_library();
  bgi::registerfarbgidriver(&bgi::EGAVGA_DRIVER_IMAGE);
  bgi::registerfarbgidriver(&bgi::CGA_DRIVER_IMAGE);
  platform::set_adapter(adapter);
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(driver, mode, "");
  bgi::setcolor(bgi::WHITE);
  bgi::settextjustify(bgi::CENTER_TEXT, bgi::TOP_TEXT);
  bgi::outtextxy(320, 0, "Chart of Pierre Predictions { 1994 }");
  bgi::rectangle(0, 10, 639, 479);
  bgi::setcolor(bgi::YELLOW);
  bgi::line(1, 79, 638, 79);
  for (int x = 1; x < 639; ++x) {
    if (x % 20 == 0) bgi::line(x, 80, x, x % 40 == 0 ? 89 : 84);
    if ((x / 120) % 2 == 0) bgi::line(x, 448, x, 457);
  }
  bgi::setcolor(bgi::BLACK);
  bgi::outtextxy(60, 449, " 6:30");
  bgi::setcolor(bgi::LIGHTGREEN);
  bgi::settextjustify(bgi::LEFT_TEXT, bgi::TOP_TEXT);
  for (int i = 0; i < 8; ++i) bgi::outtextxy(3, 100 + 46 * i, "100.0");
  bgi::setcolor(bgi::WHITE);
  bgi::moveto(1, 446);
  for (int x = 1; x < 639; ++x) bgi::lineto(x, 446 - (x * 7919 % 300) / 3 - 150);
  bgi::setwritemode(bgi::XOR_PUT);
  bgi::line(638, 79, 638, 446);  // the cursor
}

// The cursor one column to the left, and its read-out.
void cursor_step() {
  bgi::setwritemode(bgi::XOR_PUT);
  bgi::setcolor(bgi::WHITE);
  bgi::line(638, 79, 638, 446);
  bgi::line(637, 79, 637, 446);
  bgi::setwritemode(bgi::COPY_PUT);
  bgi::settextjustify(bgi::CENTER_TEXT, bgi::TOP_TEXT);
  bgi::outtextxy(605, 18, "7:36");
}

// Pixels of the terminal that differ from the framebuffer mapped through
// the scaling at its place, black around it; cells under characters are
// not looked at.
int differences(const e2e::PixelTerminal& t, const GraphicsScreen& s, const TerminalCaps& c,
                std::string& first) {
  const PictureFit f = fit_picture(s, c);
  std::vector<std::uint8_t> image;
  scale_picture(s, f, 0, f.width(), image);
  int n = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const int shown = t.pixel(x, y);
      if (shown == e2e::UNDER_CHARACTER) continue;
      const int ix = x - f.left * f.cell_width, iy = y - f.top * f.cell_height;
      const int want = ix >= 0 && iy >= 0 && ix < f.width() && iy < f.height()
                           ? image[static_cast<std::size_t>(iy * f.width() + ix)]
                           : 0;
      if (shown != want && n++ == 0)
        first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(shown) +
                " instead of " + std::to_string(want);
    }
  return n;
}

// Renders the screen to the terminal, which must show it exactly; what was
// sent comes back.
std::string show(GraphicsView& view, e2e::PixelTerminal& t, const GraphicsScreen& s,
                 const TerminalCaps& c) {
  std::string out, first;
  view.render(s, c, out);
  t.feed(out);
  EXPECT_EQ(t.problems(), std::vector<std::string>{});
  EXPECT_EQ(differences(t, s, c, first), 0) << first;
  return out;
}

// The chart drawn and shown whole on t, then a step of its cursor shown:
// what the step wrote. whole, where given, gets what the chart wrote, and
// step_images where the step's images start in t.placed().
std::string chart_step(const TerminalCaps& c, e2e::PixelTerminal& t, std::string* whole = nullptr,
                       std::size_t* step_images = nullptr) {
  draw_chart_like();
  GraphicsView view;
  const std::string first = show(view, t, platform::graphics(), c);
  if (whole) *whole = first;
  if (step_images) *step_images = t.placed().size();
  cursor_step();
  return show(view, t, platform::graphics(), c);
}

// "120x40 cells of 10x20"
std::string terminal_name(const TerminalCaps& c) {
  return std::to_string(c.cols) + "x" + std::to_string(c.rows) + " cells of " + std::to_string(c.cell_width) +
         "x" + std::to_string(c.cell_height);
}

int characters(const e2e::PixelTerminal& t, const TerminalCaps& c) {
  int n = 0;
  for (int r = 0; r < c.rows; ++r)
    for (int col = 0; col < c.cols; ++col) n += t.character(r, col) > U' ';
  return n;
}

// The images' base64, against GLib's: every length (so 0, 1 or 2 bytes
// left over after the last whole three) and every byte value, padding and
// all, and it decodes to what it was made of.
TEST(PixelView, Base64IsExactWithItsPadding) {
  std::vector<std::uint8_t> data;
  for (int i = 0; i < 300; ++i) data.push_back(static_cast<std::uint8_t>(255 - i * 7));
  for (std::size_t size : {0, 1, 2, 3, 4, 5, 6, 7, 256, 257, 258, 300}) {
    SCOPED_TRACE(size);
    std::string ours = "before:";
    append_base64(data.data(), size, ours);
    gchar* glib = g_base64_encode(data.data(), size);
    EXPECT_EQ(ours, std::string("before:") + glib);
    g_free(glib);
    gsize decoded_size = 0;
    guchar* decoded = g_base64_decode(ours.c_str() + 7, &decoded_size);
    EXPECT_EQ(std::vector<std::uint8_t>(decoded, decoded + decoded_size),
              std::vector<std::uint8_t>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size)));
    g_free(decoded);
  }
}

// A kitty image goes in chunks of at most 4096 bytes, the keys in the first,
// and its last chunk is marked m=0 (kitty shows nothing until then), also
// when the data fills its chunks exactly.
TEST(PixelView, KittyImagesEndWithAChunkMarkedLast) {
  for (std::size_t size : {0, 1, 4095, 4096, 4097, 8192, 8196, 3 * 4096}) {
    SCOPED_TRACE(size);
    std::string data;
    for (std::size_t i = 0; i < size; ++i) data += "ABCDEFGHIJKLMNOPQRSTUVWXYZ"[i % 26];
    std::string out;
    append_kitty_image("a=T,i=7,", data, out);
    std::string joined;
    std::vector<std::string> marks;
    for (std::size_t at = 0; at < out.size();) {
      ASSERT_EQ(out.compare(at, 3, "\x1b_G"), 0) << "a chunk at " << at;
      const std::size_t semi = out.find(';', at), end = out.find("\x1b\\", at);
      ASSERT_NE(semi, std::string::npos);
      ASSERT_NE(end, std::string::npos);
      const std::string keys = out.substr(at + 3, semi - at - 3);
      EXPECT_EQ(keys, (marks.empty() ? "a=T,i=7," : "") + std::string(end + 2 < out.size() ? "m=1" : "m=0"));
      marks.push_back(keys);
      EXPECT_LE(end - semi - 1, 4096u);
      joined += out.substr(semi + 1, end - semi - 1);
      at = end + 2;
    }
    EXPECT_EQ(marks.size(), std::max<std::size_t>(1, (size + 4095) / 4096));
    EXPECT_EQ(joined, data);
  }
}

TEST(PixelView, PictureLiesOnWholeCellsInsideTheTerminalInItsShape) {
  struct Case {
    int width, height, rows, cols, cw, ch;
    PixelProtocol p;
    bool texts_as_characters;
    int sixel_width = 0, sixel_height = 0;  // the largest sixel image
  };
  const Case cases[] = {
      {640, 480, 25, 80, 6, 13, PixelProtocol::Sixel, true},    // xterm's font, 80x25
      {640, 480, 40, 100, 6, 13, PixelProtocol::Sixel, true},   // taller than wide
      {640, 480, 50, 160, 6, 13, PixelProtocol::Sixel, false},  // wider than tall
      {640, 350, 25, 80, 10, 20, PixelProtocol::Kitty, false},  // EGA shown at 4:3
      {640, 200, 60, 200, 9, 18, PixelProtocol::Iterm, false},  // CGA too
      {640, 480, 100, 300, 6, 13, PixelProtocol::Kitty, false},
      {640, 480, 25, 80, 0, 0, PixelProtocol::Sixel, true},     // cells unknown: 8x16
      // xterm shows no sixel image over 1000x1000, whole.
      {640, 480, 70, 250, 6, 13, PixelProtocol::Sixel, false, 1000, 910},
      {640, 480, 70, 250, 6, 13, PixelProtocol::Kitty, false, 1000, 910},  // kitty has no such limit
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.cols) + "x" + std::to_string(k.rows) + " height " +
                 std::to_string(k.height));
    const GraphicsScreen s = blank(k.width, k.height, k.height == 200 ? 6 : 18);
    TerminalCaps c = caps(k.rows, k.cols, k.cw, k.ch, k.p);
    c.sixel_width = k.sixel_width;
    c.sixel_height = k.sixel_height;
    const PictureFit f = fit_picture(s, c);
    if (k.sixel_width && k.p == PixelProtocol::Sixel) {
      EXPECT_LE(f.width(), k.sixel_width);
      EXPECT_LE(f.height(), k.sixel_height);
      EXPECT_GE(f.width(), k.sixel_width - f.cell_width);
      continue;
    }
    const int usable = k.p == PixelProtocol::Kitty ? k.rows : k.rows - 1;  // an image at the bottom scrolls
    EXPECT_EQ(f.cell_width, k.cw ? k.cw : 8);
    EXPECT_EQ(f.cell_height, k.ch ? k.ch : 16);
    EXPECT_GE(f.left, 0);
    EXPECT_GE(f.top, 0);
    EXPECT_LE(f.left + f.cols, k.cols);
    EXPECT_LE(f.top + f.rows, usable);
    EXPECT_LE(std::abs(2 * f.left + f.cols - k.cols), 1) << "centred";
    EXPECT_LE(std::abs(2 * f.top + f.rows - k.rows), 1) << "centred";
    EXPECT_LE(std::abs(f.picture_width * 3 - f.picture_height * 4), 4) << "4:3";
    // It fills the terminal in one direction, short of less than a cell.
    EXPECT_TRUE(f.cols >= k.cols - 1 || f.rows >= usable - 1);
    EXPECT_GE(f.picture_x, 0);
    EXPECT_GE(f.picture_y, 0);
    EXPECT_LE(f.picture_x + f.picture_width, f.width());
    EXPECT_LE(f.picture_y + f.picture_height, f.height());
    EXPECT_LT(f.width() - f.picture_width, f.cell_width);
    EXPECT_LT(f.height() - f.picture_height, f.cell_height);
    EXPECT_EQ(f.texts_as_characters, k.texts_as_characters);
  }
}

// A terminal that claims a huge window of huge cells gets a picture no
// larger than the largest real screen, on whole cells, in its shape.
TEST(PixelView, APictureForAHugeWindowIsBoundedToARealScreen) {
  const GraphicsScreen s = blank(640, 480, 18);
  for (const PixelProtocol p : {PixelProtocol::Kitty, PixelProtocol::Sixel, PixelProtocol::Iterm})
    for (const int cell : {8, 500}) {
      SCOPED_TRACE(cell);
      const PictureFit f = fit_picture(s, caps(65535, 65535, cell, cell, p));
      EXPECT_GT(f.picture_width, 0);
      EXPECT_LE(f.width(), platform::terminal::MAX_SCREEN_PIXELS);
      EXPECT_LE(f.height(), platform::terminal::MAX_SCREEN_PIXELS);
      EXPECT_LE(std::abs(f.picture_width * 3 - f.picture_height * 4), 4) << "4:3";
    }
}

// xterm -ti vt340 at 200x60 with its 6x13 font and its largest sixel image
// of 1000x1000: the picture has as much black above it as below it, give or
// take the last row, which a sixel image leaves free.
TEST(PixelView, APictureShorterThanTheTerminalIsCentred) {
  const GraphicsScreen s = blank(640, 480, 18);
  for (const PixelProtocol p : {PixelProtocol::Sixel, PixelProtocol::Kitty}) {
    TerminalCaps c = caps(60, 200, 6, 13, p);
    c.sixel_width = c.sixel_height = 1000;
    const PictureFit f = fit_picture(s, c);
    const int above = f.top * f.cell_height + f.picture_y;
    const int below = c.rows * f.cell_height - above - f.picture_height;
    EXPECT_LE(std::abs(above - below), f.cell_height) << above << " above, " << below << " below";
  }
}

// A reduced picture with its texts as characters (xterm's 6x13 font at
// 80x25): a name at the picture's right edge runs on whole into the black
// beside it, and the rise and set times of two bands one above the other
// (pushed up a row by the line below them) each carry their own band to the
// row they go to, so that no bit of the upper band shows on the lower
// band's row.
TEST(PixelView, TextsAsCharactersStandWholeOnTheirOwnBands) {
  platform::reset_machine();
  bgi::reset_library();
  bgi::registerfarbgidriver(&bgi::EGAVGA_DRIVER_IMAGE);
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(driver, mode, "");
  bgi::setcolor(bgi::LIGHTGREEN);
  bgi::settextjustify(bgi::LEFT_TEXT, bgi::TOP_TEXT);
  bgi::outtextxy(516, 160, "Largemouth Bass");
  bgi::setcolor(bgi::LIGHTMAGENTA);
  bgi::outtextxy(300, 470, "Moon is NEW and  2% illuminated");
  bgi::setfillstyle(bgi::SOLID_FILL, bgi::YELLOW);
  bgi::bar(380, 448, 530, 457);
  bgi::setfillstyle(bgi::SOLID_FILL, bgi::LIGHTRED);
  bgi::bar(390, 458, 520, 467);
  bgi::setcolor(bgi::BLACK);
  bgi::outtextxy(400, 449, "7:57");
  bgi::outtextxy(460, 449, "17:58");
  bgi::outtextxy(400, 459, "8:08");
  bgi::outtextxy(460, 459, "17:08");
  const GraphicsScreen& s = platform::graphics();
  for (const PixelProtocol p : {PixelProtocol::Sixel, PixelProtocol::Kitty, PixelProtocol::Iterm}) {
    SCOPED_TRACE(std::string(platform::terminal::protocol_name(p)));
    const TerminalCaps c = caps(25, 80, 6, 13, p);
    const PictureFit f = fit_picture(s, c);
    ASSERT_TRUE(f.texts_as_characters);
    GraphicsView view;
    e2e::PixelTerminal t(c.rows, c.cols, c.cell_width, c.cell_height);
    show(view, t, s, c);
    auto row_text = [&](int row) {
      std::string text;
      for (int col = 0; col < c.cols; ++col) {
        const char32_t ch = t.character(row, col);
        text += ch >= U' ' && ch < 0x7F ? static_cast<char>(ch) : ' ';
      }
      return text;
    };
    int name_row = -1, sun_row = -1;
    for (int r = 0; r < c.rows; ++r) {
      if (row_text(r).find("Largemouth Bass") != std::string::npos) name_row = r;
      if (row_text(r).find("8:08") != std::string::npos) sun_row = r;
    }
    EXPECT_GE(name_row, 0) << "the name whole";
    ASSERT_GE(sun_row, 0);
    EXPECT_EQ(row_text(sun_row - 1).find("7:57") != std::string::npos, true) << "the moon's times above";
    int yellow = 0;
    for (int y = sun_row * c.cell_height; y < (sun_row + 1) * c.cell_height; ++y)
      for (int x = 0; x < t.width(); ++x) yellow += t.pixel(x, y) == bgi::YELLOW;
    EXPECT_EQ(yellow, 0) << "pixels of the moon's band on the sun's row";
  }
}

// A reduced picture with its texts as characters: a column of eight names
// 12 pixels apart (a species table), each with a line led to its bottom left
// corner. The names take eight rows, more than their pixels spanned; the
// lines' ends (the only cyan in their column, just left of the names) are
// on the names' rows and on no other.
TEST(PixelView, LinesLedToTextsAsCharactersEndOnTheirRows) {
  platform::reset_machine();
  bgi::reset_library();
  bgi::registerfarbgidriver(&bgi::EGAVGA_DRIVER_IMAGE);
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(driver, mode, "");
  bgi::settextjustify(bgi::LEFT_TEXT, bgi::TOP_TEXT);
  const std::array<const char*, 8> names = {"Walleye", "Crappie", "Trout", "Sunfish",
                                            "Catfish", "White Bass", "Striped Bass", "Largemouth Bass"};
  bgi::setcolor(bgi::LIGHTGREEN);
  for (int i = 0; i < 8; ++i) bgi::outtextxy(516, 120 + 12 * i, names[static_cast<std::size_t>(i)]);
  constexpr int END_X = 506;
  bgi::setcolor(bgi::LIGHTCYAN);
  for (int i = 0; i < 8; ++i) {
    bgi::moveto(80, 200 + 4 * i);
    bgi::lineto(426 + 10 * i, 200 + 4 * i);
    bgi::leader_to(END_X, 128 + 12 * i, names[static_cast<std::size_t>(i)]);
  }
  const GraphicsScreen& s = platform::graphics();
  for (const auto& [cw, ch] : {std::pair{6, 13}, std::pair{8, 16}})
    for (const PixelProtocol p : {PixelProtocol::Sixel, PixelProtocol::Kitty, PixelProtocol::Iterm}) {
      SCOPED_TRACE(std::string(platform::terminal::protocol_name(p)) + " " + std::to_string(cw) + "x" +
                   std::to_string(ch));
      const TerminalCaps c = caps(25, 80, cw, ch, p);
      const PictureFit f = fit_picture(s, c);
      ASSERT_TRUE(f.texts_as_characters);
      GraphicsView view;
      e2e::PixelTerminal t(c.rows, c.cols, c.cell_width, c.cell_height);
      show(view, t, s, c);
      // The terminal's pixel column that shows the screen's column END_X.
      int end_x = 0;
      while ((end_x + 1) * s.width / f.picture_width <= END_X) ++end_x;
      end_x += f.left * cw + f.picture_x;
      std::vector<int> name_rows, end_rows;
      for (int r = 0; r < c.rows; ++r) {
        std::string text;
        for (int col = 0; col < c.cols; ++col) {
          const char32_t k = t.character(r, col);
          text += k >= U' ' && k < 0x7F ? static_cast<char>(k) : ' ';
        }
        if (std::any_of(names.begin(), names.end(), [&](const char* n) { return text.find(n) != std::string::npos; }))
          name_rows.push_back(r);
        bool end = false;
        for (int y = r * ch; y < (r + 1) * ch; ++y) end = end || t.pixel(end_x, y) == bgi::LIGHTCYAN;
        if (end) end_rows.push_back(r);
      }
      EXPECT_EQ(name_rows.size(), names.size()) << "every name whole on a row of its own";
      EXPECT_EQ(end_rows, name_rows);
    }
}

// Runs of lit pixels along one image row (or column).
int lit_runs(const std::vector<std::uint8_t>& image, int start, int step, int count) {
  int runs = 0;
  bool lit = false;
  for (int i = 0; i < count; ++i) {
    const bool now = image[static_cast<std::size_t>(start + i * step)] != 0;
    runs += now && !lit;
    lit = now;
  }
  return runs;
}

TEST(PixelView, ScalingLosesNoOnePixelLine) {
  // One-pixel lines, vertical every 5 pixels and horizontal every 7: reduced
  // or enlarged, each still shows, apart from its neighbours.
  for (const auto& [rows, cols, cw, ch] :
       {std::array{25, 80, 6, 13}, std::array{40, 120, 6, 13}, std::array{33, 90, 5, 11}}) {
    for (int height : {480, 350, 200}) {
      SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows) + " height " + std::to_string(height));
      GraphicsScreen s = blank(640, height, height == 200 ? 6 : 18);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < 640; ++x)
          if (x % 5 == 2 || y % 7 == 3) s.pixels[static_cast<std::size_t>(y * 640 + x)] = 15;
      const PictureFit f = fit_picture(s, caps(rows, cols, cw, ch, PixelProtocol::Kitty));
      std::vector<std::uint8_t> image;
      scale_picture(s, f, 0, f.width(), image);
      const int w = f.width();
      // Along an image row that stands for screen rows between two
      // horizontal lines (from row 4 on), and a column between two vertical
      // ones (from column 3 on).
      const int row = f.picture_y + (4 * f.picture_height + height - 1) / height;
      EXPECT_EQ(lit_runs(image, row * w + f.picture_x, 1, f.picture_width), 128);
      const int col = f.picture_x + (3 * f.picture_width + 639) / 640;
      EXPECT_EQ(lit_runs(image, f.picture_y * w + col, w, f.picture_height), (height + 3) / 7);
    }
  }
}

TEST(PixelView, EveryProtocolShowsTheFramebufferAndSendsOnlyTheChangedCells) {
  using platform::Adapter;
  struct Case {
    PixelProtocol p;
    int rows, cols, cw, ch;
    Adapter adapter = Adapter::Vga;
  };
  const Case cases[] = {
      {PixelProtocol::Sixel, 25, 80, 6, 13},  {PixelProtocol::Sixel, 40, 120, 8, 16},
      {PixelProtocol::Kitty, 25, 80, 10, 20}, {PixelProtocol::Kitty, 60, 200, 6, 13},
      {PixelProtocol::Kitty, 25, 80, 6, 13},  // texts as characters under see-through holes
      {PixelProtocol::Iterm, 25, 80, 7, 15},  {PixelProtocol::Iterm, 50, 160, 9, 18},
      {PixelProtocol::Sixel, 25, 80, 6, 13, Adapter::Ega},
      {PixelProtocol::Kitty, 40, 120, 8, 16, Adapter::Cga},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(platform::terminal::protocol_name(k.p)) + " " + std::to_string(k.cols) +
                 "x" + std::to_string(k.rows) + " adapter " + std::to_string(static_cast<int>(k.adapter)));
    draw_chart_like(k.adapter);
    const GraphicsScreen& s = platform::graphics();
    const TerminalCaps c = caps(k.rows, k.cols, k.cw, k.ch, k.p);
    const bool texts = fit_picture(s, c).texts_as_characters;
    GraphicsView view;
    e2e::PixelTerminal t(k.rows, k.cols, k.cw, k.ch);
    const std::string out = show(view, t, s, c);
    EXPECT_EQ(characters(t, c) > 0, texts);
    const int held = t.kitty_images_held();

    std::string again;
    view.render(s, c, again);
    EXPECT_EQ(again, "") << "nothing changed";

    cursor_step();
    const std::string step = show(view, t, s, c);
    EXPECT_LT(step.size() * 4, out.size()) << "a step sends a part of the picture";
    EXPECT_EQ(t.kitty_images_held(), held) << "a tile replaces its old self";
    if (k.p == PixelProtocol::Kitty) {
      EXPECT_EQ(step.find("a=T,"), std::string::npos) << "a step writes into the tiles, sends none whole";
      // Leaving the picture takes the images away.
      std::string leave;
      view.leave(leave);
      t.feed(leave);
      EXPECT_EQ(t.kitty_images_held(), 0);
    }
  }
}

// A sixel step, where the terminal keeps what lies under unpainted pixels,
// paints the pixels that changed and leaves the others unpainted (P2 = 1):
// on a terminal that shows all blue, its rectangles keep blue where the
// chart has none; the test terminal keeps unpainted pixels only where P2 = 1
// says so.
TEST(PixelView, SixelStepLeavesUnchangedPixelsUnpainted) {
  e2e::PixelTerminal raw(1, 1, 8, 16);
  for (const char* p2 : {"1", "0"}) {
    raw.feed("\x1bP0;1q\"1;1;8;16#1;2;100;100;100!8~-!8~-!8~\x1b\\");
    raw.feed(std::string("\x1bP0;") + p2 + "q\"1;1;8;16#2;2;67;0;0~\x1b\\");
    EXPECT_EQ(raw.pixel(0, 0), 4) << "P2=" << p2;
    EXPECT_EQ(raw.pixel(1, 0), *p2 == '1' ? 15 : 0) << "P2=" << p2;
  }

  TerminalCaps c = caps(25, 80, 10, 20, PixelProtocol::Sixel);
  c.sixel_see_through = true;
  e2e::PixelTerminal t(c.rows, c.cols, c.cell_width, c.cell_height);
  const std::string step = chart_step(c, t);

  GraphicsScreen blue = blank(640, 480, 18);
  std::fill(blue.pixels.begin(), blue.pixels.end(), 1);
  GraphicsView other;
  e2e::PixelTerminal kept(c.rows, c.cols, c.cell_width, c.cell_height);
  std::string first;
  other.render(blue, c, first);
  kept.feed(first);
  const std::size_t images = kept.placed().size();
  kept.feed(step);
  int unpainted = 0, painted = 0;
  for (std::size_t i = images; i < kept.placed().size(); ++i) {
    const e2e::PixelTerminal::Image& im = kept.placed()[i];
    for (int y = im.row * c.cell_height; y < im.row * c.cell_height + im.height; ++y)
      for (int x = im.col * c.cell_width; x < im.col * c.cell_width + im.width; ++x)
        (kept.pixel(x, y) == 1 ? unpainted : painted)++;
  }
  EXPECT_GT(painted, 0);
  EXPECT_GT(unpainted, painted) << "most of a step's rectangles did not change";
}

TEST(PixelView, SixelStepsLeftUnpaintedShowTheFramebufferReducedOrEnlarged) {
  // Reduced, each image pixel stands for a block of screen pixels; enlarged,
  // a screen pixel repeats over several image pixels: either way a step's
  // unpainted pixels are those the terminal already shows right.
  for (const TerminalCaps& base : {caps(25, 80, 6, 13, PixelProtocol::Sixel), caps(40, 120, 10, 20, PixelProtocol::Sixel)}) {
    SCOPED_TRACE(terminal_name(base));
    TerminalCaps c = base;
    c.sixel_see_through = true;
    e2e::PixelTerminal t(c.rows, c.cols, c.cell_width, c.cell_height);
    std::size_t images = 0;
    const std::string step = chart_step(c, t, nullptr, &images);
    EXPECT_GT(t.placed().size(), images);
    EXPECT_NE(step.find("\x1bP0;1q"), std::string::npos) << "the step is a sixel image";
  }
}

// Where the terminal also paints zero bits black (xterm), a step of the
// cursor line beside the chart's frame is painted again in full up to the
// last pixel that changed, its black left to zero bits (P2 = 0), where that
// is shorter than leaving the unchanged pixels unpainted: with an image that
// ends inside a cell, before the frame. A small picture's step of a line
// one pixel wide stays as it was. Either is shown exactly.
TEST(PixelView, SixelStepPaintedAgainLeavesBlackToZeroBits) {
  const struct {
    TerminalCaps caps;
    bool painted_again;
  } cases[] = {{caps(100, 300, 10, 20, PixelProtocol::Sixel), true},
               {caps(40, 120, 6, 13, PixelProtocol::Sixel), true},
               {caps(25, 80, 8, 16, PixelProtocol::Sixel), false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(terminal_name(k.caps));
    std::string steps[2];
    for (const bool zero_black : {false, true}) {
      TerminalCaps c = k.caps;
      c.sixel_see_through = true;
      c.sixel_zero_is_register_0 = zero_black;
      e2e::PixelTerminal t(c.rows, c.cols, c.cell_width, c.cell_height);
      std::size_t images = 0;
      steps[zero_black] = chart_step(c, t, nullptr, &images);
      if (!zero_black) continue;
      EXPECT_EQ(steps[1].find("\x1bP0;0q") != std::string::npos, k.painted_again);
      const auto tallest = std::max_element(t.placed().begin() + static_cast<std::ptrdiff_t>(images), t.placed().end(),
                                            [](const auto& a, const auto& b) { return a.height < b.height; });
      ASSERT_NE(tallest, t.placed().end());
      EXPECT_EQ(tallest->width % c.cell_width != 0, k.painted_again) << "the cursor's image ends inside a cell";
    }
    if (k.painted_again) {
      EXPECT_LT(steps[1].size(), steps[0].size());
    } else {
      EXPECT_EQ(steps[1], steps[0]);
    }
  }
}

TEST(PixelView, SixelDefinesTheColoursItUsesInThePcPalette) {
  GraphicsScreen s = blank(640, 350, 16);
  for (int x = 0; x < 640; ++x) {
    s.pixels[static_cast<std::size_t>(5 * 640 + x)] = 14;
    s.pixels[static_cast<std::size_t>(9 * 640 + x)] = 6;
  }
  std::string out;
  GraphicsView view;
  view.render(s, caps(25, 80, 8, 16, PixelProtocol::Sixel), out);
  // Colour registers in percent: black, yellow FFFF55 and brown AA5500.
  int registers = 0;
  for (std::size_t at = 0; (at = out.find(";2;", at)) != std::string::npos; ++at) ++registers;
  EXPECT_EQ(registers, 3) << out.substr(0, 200);
  EXPECT_NE(out.find(";2;100;100;33#"), std::string::npos) << out.substr(0, 200);
  const std::size_t brown = out.find(";2;67;33;0");
  ASSERT_NE(brown, std::string::npos);
  EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(out[brown + 10])));
}

// An image with no CLEAR pixel, for a terminal that paints zero bits in
// register 0, leaves its black to them (P2 = 0): over a white screen it
// shows exactly as it is, and a band of black crossed by a line costs the
// line's sixels alone. One with CLEAR pixels keeps the screen under them
// (P2 = 1), as does every image for a terminal that paints zero bits in
// its own background.
TEST(PixelView, SixelLeavesBlackToZeroBitsOnlyInImagesWithNoClearPixel) {
  constexpr int W = 40, H = 40;  // 4x2 cells of 10x20, the last band cut short
  std::minstd_rand random(7);
  std::vector<std::uint8_t> busy(W * H), line(W * H, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const auto i = static_cast<std::size_t>(y * W + x);
      busy[i] = static_cast<std::uint8_t>(x < 10 ? random() % 16 : y > 30 ? 6 : x == 20 || y == 15 ? 14 : 0);
      line[i] = x == 24 ? 14 : 0;
    }
  std::vector<std::uint8_t> cleared = busy;
  for (int x = 12; x < 30; ++x) cleared[static_cast<std::size_t>(3 * W + x)] = CLEAR;
  const struct {
    const char* what;
    const std::vector<std::uint8_t>& image;
    bool zero_black;  // the terminal paints zero bits in register 0
    const char* start;
  } cases[] = {{"busy", busy, true, "\x1bP0;0q"},
               {"a line", line, true, "\x1bP0;0q"},
               {"with CLEAR", cleared, true, "\x1bP0;1q"},
               {"busy, zero bits in the terminal's own ground", busy, false, "\x1bP0;1q"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::string white = "\x1b[1;1H\x1bP0;1q\"1;1;40;40#1;2;100;100;100";
    for (int band = 0; band < 6; ++band) white += "!40~-";
    std::string out = "\x1b[1;1H";
    std::vector<std::uint8_t> image = k.image;
    encode_sixel_rows([&](int y0, int) { return image.data() + static_cast<std::size_t>(y0) * W; }, W, H, k.zero_black, false, out);
    EXPECT_EQ(out.substr(6, 6), k.start);
    e2e::PixelTerminal t(2, 4, 10, 20);
    t.feed(white + "!40N\x1b\\" + out);
    EXPECT_TRUE(t.problems().empty()) << t.problems().front();
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int p = k.image[static_cast<std::size_t>(y * W + x)];
        ASSERT_EQ(t.pixel(x, y), p == CLEAR ? 15 : p) << x << "," << y;
      }
  }
  std::string out;
  encode_sixel_rows([&](int y0, int) { return line.data() + static_cast<std::size_t>(y0) * W; }, W, H, true, false, out);
  // Header and yellow's register, then about "!24?~-" a band.
  EXPECT_LT(out.size(), 60u + 7u * 7u) << out;

  // A chart and a step of it, the black left to zero bits, shown exactly.
  TerminalCaps c = caps(40, 120, 10, 20, PixelProtocol::Sixel);
  c.sixel_zero_is_register_0 = true;
  e2e::PixelTerminal t(c.rows, c.cols, c.cell_width, c.cell_height);
  std::string whole;
  EXPECT_NE(chart_step(c, t, &whole).find("\x1bP0;0q"), std::string::npos);
  EXPECT_NE(whole.find("\x1bP0;0q"), std::string::npos);
}

}  // namespace

// Sixel bands of every kind: all sixteen colours, columns of one colour and
// columns of many, runs and lone pixels, in a band cut short at the image's
// foot (cells 13 pixels high), the whole picture and a step of it; with
// zero bits left as they are and, where the terminal paints them in register
// 0, with black left to them.
TEST(PixelView, SixelShowsEveryColourInBusyBandsPixelForPixel) {
  for (const bool zero_black : {false, true}) {
  SCOPED_TRACE(zero_black ? "zero bits black" : "zero bits left");
  GraphicsScreen s = blank(640, 480, 18);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // Noise on the left, stripes of each colour on the right.
      const unsigned noise = (static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u) >> 7;
      s.pixels[static_cast<std::size_t>(y * 640 + x)] =
          static_cast<std::uint8_t>(x < 320 ? noise % 16 : (x / 7 + (y / 50) * 3) % 16);
    }
  TerminalCaps c = caps(25, 80, 6, 13, PixelProtocol::Sixel);
  c.sixel_zero_is_register_0 = zero_black;
  GraphicsView view;
  e2e::PixelTerminal t(c.rows, c.cols, c.cell_width, c.cell_height);
  const std::string whole = show(view, t, s, c);
  if (!zero_black) {
    EXPECT_EQ(whole.find("\x1bP0;0q"), std::string::npos);
  }
  for (int y = 100; y < 140; ++y)
    for (int x = 200; x < 600; ++x) s.pixels[static_cast<std::size_t>(y * 640 + x)] ^= 5;
  show(view, t, s, c);
  }
}

// A large change of busy pixels, written into kitty's tiles in part: kitty
// takes a frame edit's place from its last chunk (the first one holds x and
// y), so every edit fits one chunk, and the terminal shows the picture
// exactly.
TEST(PixelView, KittyWritesALargeChangeIntoItsTilesInEditsOfOneChunk) {
  GraphicsScreen s = blank(640, 480, 18);
  const auto noise = [&s](unsigned seed) {
    std::minstd_rand random(seed);
    for (int y = 120; y < 400; ++y)
      for (int x = 0; x < 640; ++x) s.pixels[static_cast<std::size_t>(y * 640 + x)] = static_cast<std::uint8_t>(random() % 16);
  };
  noise(1);
  for (const auto& [cw, ch] : {std::pair{8, 16}, {10, 20}}) {
    SCOPED_TRACE(std::to_string(cw) + "x" + std::to_string(ch));
    const TerminalCaps c = caps(40, 100, cw, ch, PixelProtocol::Kitty);
    GraphicsView view;
    e2e::PixelTerminal t(c.rows, c.cols, c.cell_width, c.cell_height);
    show(view, t, s, c);
    noise(2);
    const std::string step = show(view, t, s, c);
    EXPECT_NE(step.find("a=f,"), std::string::npos) << "written into the tiles";
    noise(1);
  }
}

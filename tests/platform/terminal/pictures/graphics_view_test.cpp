// The graphics view: what a terminal shows of the framebuffer, read back by
// a small interpreter of the sequences the view writes.
#include "platform/terminal/pictures/graphics_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using platform::GraphicsScreen;
using platform::GraphicsText;
using platform::terminal::ColourDepth;
using platform::terminal::GraphicsView;
using platform::terminal::TerminalCaps;

namespace {

constexpr unsigned PC_RGB[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// The 256-colour entries the terminal front end uses for the PC colours.
constexpr int PC_256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
int pc_of_ansi(int a) { return (a & 0xA) | (a & 1) << 2 | (a & 4) >> 2; }

struct ShownCell {
  char32_t glyph = 0;  // 0: never written
  int fg = -1, bg = -1;
};

// The cells the output leaves on a terminal of rows x cols, colours as PC
// colour numbers.
std::vector<ShownCell> interpret(const std::string& out, int rows, int cols) {
  std::vector<ShownCell> cells(static_cast<std::size_t>(rows * cols));
  int r = 0, c = 0, fg = -1, bg = -1;
  for (std::size_t i = 0; i < out.size();) {
    const unsigned char b = static_cast<unsigned char>(out[i]);
    if (b == 0x1b && i + 1 < out.size() && out[i + 1] == '[') {
      std::size_t j = i + 2;
      std::vector<int> params(1, 0);
      while (j < out.size() && (std::isdigit(static_cast<unsigned char>(out[j])) || out[j] == ';')) {
        if (out[j] == ';') params.push_back(0);
        else params.back() = params.back() * 10 + (out[j] - '0');
        ++j;
      }
      const char final = out[j];
      const int n = std::max(params[0], 1);  // a count left out is 1
      if (final == 'H') {
        r = params[0] - 1;
        c = params.size() > 1 ? params[1] - 1 : 0;
      } else if (final == 'A' || final == 'B') {
        r += final == 'A' ? -n : n;
      } else if (final == 'C' || final == 'D') {
        c += final == 'D' ? -n : n;
      } else if (final == 'm') {
        for (std::size_t k = 0; k < params.size(); ++k) {
          const int p = params[k];
          if (p == 0) fg = bg = -1;
          else if (p >= 30 && p <= 37) fg = pc_of_ansi(p - 30);
          else if (p >= 90 && p <= 97) fg = pc_of_ansi(p - 90 + 8);
          else if (p >= 40 && p <= 47) bg = pc_of_ansi(p - 40);
          else if (p >= 100 && p <= 107) bg = pc_of_ansi(p - 100 + 8);
          else if ((p == 38 || p == 48) && k + 2 < params.size() && params[k + 1] == 5) {
            int pc = -2;
            for (int q = 0; q < 16; ++q)
              if (PC_256[q] == params[k + 2]) pc = q;
            (p == 38 ? fg : bg) = pc;
            k += 2;
          } else if ((p == 38 || p == 48) && k + 4 < params.size() && params[k + 1] == 2) {
            const unsigned v = static_cast<unsigned>(params[k + 2] << 16 | params[k + 3] << 8 | params[k + 4]);
            int pc = -2;
            for (int q = 0; q < 16; ++q)
              if (PC_RGB[q] == v) pc = q;
            (p == 38 ? fg : bg) = pc;
            k += 4;
          }
        }
      }
      i = j + 1;
      continue;
    }
    if (b == '\b') {
      c = std::max(c - 1, 0);
      ++i;
      continue;
    }
    char32_t u = b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra) u = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) u = u << 6 | (static_cast<unsigned char>(out[i + k]) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    if (r >= 0 && r < rows && c >= 0 && c < cols) cells[static_cast<std::size_t>(r * cols + c)] = {u, fg, bg};
    ++c;
  }
  return cells;
}

GraphicsScreen screen(int width, int height, int bios_mode = 18) {
  GraphicsScreen s;
  s.active = true;
  s.width = width;
  s.height = height;
  s.bios_mode = bios_mode;
  s.pixels.assign(static_cast<std::size_t>(width * height), 0);
  return s;
}

void fill(GraphicsScreen& s, int x0, int y0, int x1, int y1, int colour) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) s.pixels[static_cast<std::size_t>(y * s.width + x)] = static_cast<std::uint8_t>(colour);
}

TerminalCaps caps(int rows, int cols, ColourDepth depth = ColourDepth::Colours16) {
  TerminalCaps c;
  c.rows = rows;
  c.cols = cols;
  c.depth = depth;
  return c;
}

TEST(GraphicsView, EveryColourKeepsItsIdentityInSymbols) {
  // Exact where the terminal shows the PC's colours; with a palette of the
  // terminal's own, the nearest of its colours (brown as red), and with 8 of
  // them the bright ones as their dark half (bold, where a cell has a
  // foreground, brightens them again).
  static constexpr int ANSI_OF_PC[16] = {0, 4, 2, 6, 1, 5, 1, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  struct Case {
    ColourDepth depth;
    int (*shown)(int);
  };
  const Case cases[] = {
      {ColourDepth::Colours256, [](int c) { return c; }},
      {ColourDepth::TrueColour, [](int c) { return c; }},
      {ColourDepth::Colours16, [](int c) { return pc_of_ansi(ANSI_OF_PC[c]); }},
      {ColourDepth::Colours8, [](int c) { return pc_of_ansi(ANSI_OF_PC[c] & 7); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.depth));
    GraphicsScreen s = screen(128, 16);
    for (int c = 0; c < 16; ++c) fill(s, c * 8, 0, c * 8 + 7, 15, c);
    GraphicsView view;
    std::string out;
    view.render(s, caps(2, 16, k.depth), out);
    const auto cells = interpret(out, 2, 16);
    for (int c = 0; c < 16; ++c) {
      const ShownCell& cell = cells[static_cast<std::size_t>(c)];
      // A solid cell may come as a blank on its colour or a full symbol in it.
      const int shown = cell.glyph == U' ' || cell.glyph == 0x2800 ? cell.bg : cell.fg;
      EXPECT_EQ(shown, k.shown(c)) << "colour " << c;
    }
    EXPECT_EQ(out.substr(out.size() - 4), "\x1b[0m");
  }
}

TEST(GraphicsView, CgaForegroundShowsWhite) {
  GraphicsScreen s = screen(64, 16, 6);
  fill(s, 0, 0, 31, 15, 1);
  GraphicsView view;
  std::string out;
  view.render(s, caps(1, 2), out);
  const auto cells = interpret(out, 1, 2);
  const int shown = cells[0].glyph == U' ' || cells[0].glyph == 0x2800 ? cells[0].bg : cells[0].fg;
  EXPECT_EQ(shown, 15);
}

TEST(GraphicsView, LinesSurviveAsSymbols) {
  GraphicsScreen s = screen(640, 480);
  fill(s, 0, 200, 639, 200, 15);  // a white rule across row 10 of 25
  fill(s, 320, 0, 320, 479, 14);  // a yellow line down column 40 of 80
  fill(s, 200, 448, 300, 457, 13);  // a band over half of row 23
  for (auto symbols : {TerminalCaps::Symbols::Braille, TerminalCaps::Symbols::Blocks}) {
    SCOPED_TRACE(symbols == TerminalCaps::Symbols::Braille ? "braille" : "blocks");
    GraphicsView view;
    std::string out;
    TerminalCaps c = caps(25, 80);
    c.symbols = symbols;
    view.render(s, c, out);
    const auto cells = interpret(out, 25, 80);
    auto at = [&](int r, int col) { return cells[static_cast<std::size_t>(r * 80 + col)]; };
    // A cell with a line shows its colour in the symbol's ink or, with the
    // colours swapped, in the ground around it.
    auto shows = [&](const ShownCell& cell, int colour) {
      const bool blank = cell.glyph == U' ' || cell.glyph == 0x2800;
      return (!blank && cell.fg == colour) || (cell.bg == colour && cell.glyph != 0x2588 && cell.glyph != 0x28FF);
    };
    for (int col : {0, 10, 79}) EXPECT_TRUE(shows(at(10, col), 15)) << col;
    for (int r : {0, 5, 24}) EXPECT_TRUE(shows(at(r, 40), 14)) << r;
    EXPECT_TRUE(at(3, 3).glyph == U' ' || at(3, 3).glyph == 0x2800);
    EXPECT_EQ(at(3, 3).bg, 0);
    EXPECT_FALSE(shows(at(3, 3), 15));
    for (const ShownCell& cell : cells) ASSERT_NE(cell.glyph, 0u) << "the first frame covers every cell";
    if (symbols == TerminalCaps::Symbols::Braille) {
      // A thin line is lit dots on black, a band a lit cell with black dots.
      EXPECT_EQ(at(5, 40).fg, 14);
      EXPECT_EQ(at(5, 40).bg, 0);
      EXPECT_EQ(at(23, 30).bg, 13);
    }
  }
  // A steep thin line, as the curve has them, is lit dots on black all along.
  GraphicsScreen steep = screen(640, 480);
  for (int y = 100; y < 380; ++y) fill(steep, 100 + (y - 100) / 7, y, 100 + (y - 100) / 7, y, 15);
  GraphicsView view;
  std::string out;
  view.render(steep, caps(25, 80), out);
  for (const ShownCell& cell : interpret(out, 25, 80))
    if (cell.glyph != U' ') {
      EXPECT_EQ(cell.fg, 15);
      EXPECT_EQ(cell.bg, 0);
    }
}

TEST(GraphicsView, TextsAreOverlaidAsCharactersOnWhatTheyStandOn) {
  GraphicsScreen s = screen(640, 480);
  fill(s, 200, 448, 400, 457, 14);  // a yellow band
  s.texts.push_back(GraphicsText{100, 40, 32, 8, "Rise", 14});
  s.texts.push_back(GraphicsText{300, 449, 40, 8, " 6:30", 0, 1});  // black, cut out of the band
  s.texts.push_back(GraphicsText{600, 100, 80, 8, "Working", 15, 1});  // runs off the right edge
  s.texts.push_back(GraphicsText{0, 0, 8, 8, "\xb3", 13});        // code page 437
  // A large stroked text: its pixels span rows 1 and 2.
  fill(s, 200, 20, 439, 47, 15);
  s.texts.push_back(GraphicsText{200, 16, 240, 33, "Quillfin Prediction", 15, 1});
  GraphicsView view;
  std::string out;
  view.render(s, caps(25, 80), out);
  const auto cells = interpret(out, 25, 80);
  auto text_at = [&](int r, int c, int n) {
    std::u32string t;
    for (int i = 0; i < n; ++i) t += cells[static_cast<std::size_t>(r * 80 + c + i)].glyph;
    return t;
  };
  // "Rise": row (40 + 4) * 25 / 480 = 2, centred on column 14.
  EXPECT_EQ(text_at(2, 12, 4), U"Rise");
  EXPECT_EQ(cells[2 * 80 + 12].fg, 14);
  EXPECT_EQ(cells[2 * 80 + 12].bg, 0);
  // The black time: row 23, on the band's yellow.
  EXPECT_EQ(text_at(23, 38, 5), U" 6:30");
  EXPECT_EQ(cells[23 * 80 + 40].fg, 0);
  EXPECT_EQ(cells[23 * 80 + 40].bg, 14);
  // What does not fit is cut at the edge.
  EXPECT_EQ(text_at(5, 77, 3), U"Wor");
  EXPECT_EQ(cells[0].glyph, U'\u2502');
  // Written on row (16 + 16) * 25 / 480 = 1; nothing of its pixels is left.
  EXPECT_EQ(text_at(1, 31, 19), U"Quillfin Prediction");
  for (int c = 25; c < 55; ++c) {
    EXPECT_EQ(cells[static_cast<std::size_t>(2 * 80 + c)].glyph, U' ') << c;
    EXPECT_EQ(cells[static_cast<std::size_t>(2 * 80 + c)].bg, 0) << c;
  }
}

TEST(GraphicsView, TextsKeepTheirJustificationWhereCellsAreNarrower) {
  // At 160 columns a cell is 4 pixels: "Rise" (32 pixels) spans 8 cells.
  struct Case {
    int justify, first_col;
  };
  for (Case c : {Case{0, 25}, Case{1, 27}, Case{2, 29}}) {
    SCOPED_TRACE(c.justify);
    GraphicsScreen s = screen(640, 480);
    s.texts.push_back(GraphicsText{100, 40, 32, 8, "Rise", 14, c.justify});
    GraphicsView view;
    std::string out;
    view.render(s, caps(25, 160), out);
    const auto cells = interpret(out, 25, 160);
    std::u32string row;
    for (int i = 0; i < 160; ++i) row += cells[static_cast<std::size_t>(2 * 160 + i)].glyph;
    EXPECT_EQ(row.find(U"Rise"), static_cast<std::size_t>(c.first_col));
  }
}

TEST(GraphicsView, CrowdedTextsAreNeverShownInPieces) {
  // At 25 rows a row is 19.2 pixels: texts 12 pixels apart share rows.
  auto row_text = [](const std::vector<ShownCell>& cells, int r) {
    std::u32string t;
    for (int c = 0; c < 80; ++c) t += cells[static_cast<std::size_t>(r * 80 + c)].glyph;
    return t;
  };
  {
    SCOPED_TRACE("a list of one colour moves down where it fits");
    GraphicsScreen s = screen(640, 480);
    const char* names[] = {"Striped Bass", "Trout", "Walleye", "Largemouth Bass"};
    for (int i = 0; i < 4; ++i)
      s.texts.push_back(GraphicsText{516, 100 + 12 * i, 8 * static_cast<int>(std::strlen(names[i])), 8, names[i], 10});
    GraphicsView view;
    std::string out;
    view.render(s, caps(25, 80), out);
    const auto cells = interpret(out, 25, 80);
    for (int i = 0; i < 4; ++i) {
      const std::u32string name(names[i], names[i] + std::strlen(names[i]));
      EXPECT_EQ(row_text(cells, 5 + i).substr(64, name.size()), name) << i;
    }
  }
  {
    SCOPED_TRACE("lines at the foot keep their order, pushed up from the last row");
    // The moon's label, its times, the sun's times and the phase line lie 10
    // pixels apart and would share rows 23 and 24.
    GraphicsScreen s = screen(640, 480);
    s.texts.push_back(GraphicsText{107, 470, 424, 8, "Moon is 71% illuminated", 13, 1});
    s.texts.push_back(GraphicsText{42, 439, 32, 8, "MOON", 14, 1});
    s.texts.push_back(GraphicsText{52, 449, 40, 8, "20:54", 0, 1});
    s.texts.push_back(GraphicsText{600, 449, 24, 8, "Set", 14, 1});  // crowds nothing itself
    s.texts.push_back(GraphicsText{42, 459, 256, 8, "SUN     Rise  8:05    17:01 Set", 12, 0});
    GraphicsView view;
    std::string out;
    view.render(s, caps(25, 80), out);
    const auto cells = interpret(out, 25, 80);
    struct Want {
      int row;
      std::u32string text;
    };
    for (const Want& w : {Want{21, U"MOON"}, Want{22, U"20:54"}, Want{22, U"Set"},
                          Want{23, U"SUN     Rise  8:05    17:01 Set"}, Want{24, U"Moon is 71% illuminated"}})
      EXPECT_NE(row_text(cells, w.row).find(w.text), std::u32string::npos)
          << w.row << ": " << std::string(w.text.begin(), w.text.end()) << "\n" << [&] { std::string r; for (char32_t g : row_text(cells, w.row)) r += g < 128 ? char(g) : '.'; return r; }();
  }
  {
    SCOPED_TRACE("texts of one line that run into each other or touch stand apart");
    struct Case {
      int cols;
      GraphicsText left, right;
      int first;
      std::u32string shown;
    };
    const Case cases[] = {
        // At 40 columns a cell is 16 pixels: "17:01" takes columns 12-16 and
        // "Set" would start at 15.
        {40, {208, 459, 40, 8, "17:01", 0, 1}, {256, 459, 24, 8, "Set", 12, 1}, 12, U"17:01 Set"},
        // Touching in pixels as in cells: columns 69-73 and 74-78.
        {80, {554, 449, 40, 8, "23:02", 0, 1}, {594, 449, 40, 8, "11:39", 0, 1}, 69, U"23:02 11:39"},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(k.cols);
      GraphicsScreen s = screen(640, 480);
      s.texts = {k.left, k.right};
      GraphicsView view;
      std::string out;
      view.render(s, caps(25, k.cols), out);
      const auto cells = interpret(out, 25, k.cols);
      const int row = (k.left.y + 4) * 25 / 480;
      std::u32string shown;
      for (int c = 0; c < k.cols; ++c) shown += cells[static_cast<std::size_t>(row * k.cols + c)].glyph;
      EXPECT_EQ(shown.substr(static_cast<std::size_t>(k.first), k.shown.size()), k.shown);
    }
  }
  {
    SCOPED_TRACE("where rows and columns run out the later text stays and the earlier goes whole");
    // Two rows for three lines, and no room for the first two side by side.
    GraphicsScreen s = screen(640, 480);
    s.texts.push_back(GraphicsText{0, 100, 400, 8, std::string(50, 'A'), 10, 0});
    s.texts.push_back(GraphicsText{80, 200, 400, 8, std::string(40, 'B'), 10, 0});
    s.texts.push_back(GraphicsText{100, 300, 200, 8, "6:54", 15, 0});  // the read-out, last
    GraphicsView view;
    std::string out;
    view.render(s, caps(2, 80), out);
    const auto cells = interpret(out, 2, 80);
    EXPECT_EQ(row_text(cells, 0).substr(10, 40), std::u32string(40, U'B'));
    EXPECT_EQ(row_text(cells, 1).substr(12, 4), U"6:54");
    for (int r = 0; r < 2; ++r) EXPECT_EQ(row_text(cells, r).find(U'A'), std::u32string::npos);
  }
}

TEST(GraphicsView, OnlyChangedCellsAreSentAgain) {
  GraphicsScreen s = screen(640, 480);
  fill(s, 0, 300, 639, 303, 10);
  GraphicsView view;
  std::string first;
  view.render(s, caps(25, 80), first);
  std::string again;
  view.render(s, caps(25, 80), again);
  EXPECT_EQ(again, "") << "an unchanged picture sends nothing";

  fill(s, 400, 100, 401, 110, 15);  // within one cell
  std::string change;
  view.render(s, caps(25, 80), change);
  EXPECT_LT(change.size(), 60u);
  const auto cells = interpret(change, 25, 80);
  int written = 0;
  for (const ShownCell& c : cells) written += c.glyph != 0;
  EXPECT_EQ(written, 1);
  EXPECT_EQ(cells[static_cast<std::size_t>(5 * 80 + 50)].fg, 15);

  view.invalidate();
  std::string full;
  view.render(s, caps(25, 80), full);
  EXPECT_GT(full.size(), 2000u);
  std::string resized;
  view.render(s, caps(30, 90), resized);
  for (const ShownCell& c : interpret(resized, 30, 90)) ASSERT_NE(c.glyph, 0u);
}

// The foot of a VGA chart as the chart draws it: the moon band (yellow, XOR
// lines 448-457) and the sun band (light red, 458-467) with their black times
// cut out of them, their labels beside them, the white rule and the moon's
// phase line below, a white curve base line above.
GraphicsScreen chart_foot() {
  GraphicsScreen s = screen(640, 480);
  fill(s, 0, 446, 639, 446, 15);
  fill(s, 150, 448, 399, 457, 14);
  fill(s, 100, 458, 299, 467, 12);
  fill(s, 0, 468, 639, 468, 15);
  fill(s, 0, 479, 639, 479, 15);
  auto text = [&](int x, int y, const std::string& t, int colour) {
    const int w = 8 * static_cast<int>(t.size());
    // Every other pixel of the box in the text's colour stands for its strokes.
    for (int yy = y; yy < y + 8; ++yy)
      for (int xx = x; xx < x + w; xx += 2) s.pixels[static_cast<std::size_t>(yy * 640 + xx)] = static_cast<std::uint8_t>(colour);
    s.texts.push_back(GraphicsText{x, y, w, 8, t, colour, 1});
  };
  text(42, 439, "MOON", 14);
  text(112, 449, "Rise", 14);
  text(152, 449, " 6:30", 0);
  text(356, 449, "18:12", 0);
  text(404, 449, "Set", 14);
  text(42, 459, "SUN", 12);
  text(58, 459, "Rise", 12);
  text(96, 459, " 8:06", 0);
  text(256, 459, "17:02", 0);
  text(304, 459, "Set", 12);
  text(228, 470, "Moon is 58% illuminated", 13);
  return s;
}

TEST(GraphicsView, BandsAreCellColoursAndCarryTheirTimes) {
  struct Size {
    int rows, cols;
  };
  for (Size z : {Size{25, 80}, Size{40, 120}, Size{60, 200}, Size{100, 300}}) {
    SCOPED_TRACE(std::to_string(z.cols) + "x" + std::to_string(z.rows));
    const GraphicsScreen s = chart_foot();
    GraphicsView view;
    std::string out;
    view.render(s, caps(z.rows, z.cols), out);
    const auto cells = interpret(out, z.rows, z.cols);
    auto at = [&](int r, int c) { return cells[static_cast<std::size_t>(r * z.cols + c)]; };
    auto row_text = [&](int r) {
      std::string t;
      for (int c = 0; c < z.cols; ++c) t += at(r, c).glyph < 128 ? static_cast<char>(at(r, c).glyph) : '.';
      return t;
    };
    auto row_of = [&](const std::string& t) {
      for (int r = 0; r < z.rows; ++r)
        if (row_text(r).find(t) != std::string::npos) return r;
      return -1;
    };
    struct Band {
      const char* rise;
      const char* set;
      int colour, x0, x1, y0, y1;
    };
    int band_row[2] = {-1, -1};
    int b = 0;
    for (Band band : {Band{"6:30", "18:12", 14, 150, 400, 448, 458}, Band{"8:06", "17:02", 12, 100, 300, 458, 468}}) {
      SCOPED_TRACE(band.colour);
      // The times read as black characters on the band's colour, on one row.
      const int row = row_of(band.rise);
      ASSERT_GE(row, 0) << row_text(z.rows - 3) << "\n" << row_text(z.rows - 2);
      band_row[b++] = row;
      ASSERT_NE(row_text(row).find(band.set), std::string::npos) << row_text(row);
      for (const char* t : {band.rise, band.set}) {
        const int c = static_cast<int>(row_text(row).find(t));
        for (int i = 0; t[i]; ++i) {
          EXPECT_EQ(at(row, c + i).fg, 0) << t;
          EXPECT_EQ(at(row, c + i).bg, band.colour) << t << " " << i;
        }
      }
      // The band's cells between them carry its colour across the row, its
      // labels outside it stand on black.
      const int first = (band.x0 + 639 / z.cols) * z.cols / 640 + 1, last = band.x1 * z.cols / 640 - 2;
      for (int c = first; c <= last; ++c) EXPECT_EQ(at(row, c).bg, band.colour) << c;
      const int label = static_cast<int>(row_text(row).find("Rise"));
      EXPECT_EQ(at(row, label).fg, band.colour);
      EXPECT_EQ(at(row, label).bg, 0);
      // The band shows on its times' row and on rows next to it only, never
      // further from where it lies in the picture than a row.
      for (int r = 0; r < z.rows; ++r) {
        bool has = false;
        for (int c = 0; c < z.cols; ++c) has |= at(r, c).bg == band.colour;
        if (!has) continue;
        EXPECT_GE(r, band.y0 * z.rows / 480 - 1) << r;
        EXPECT_LE(r, (band.y1 - 1) * z.rows / 480 + 1) << r;
      }
    }
    EXPECT_NE(band_row[0], band_row[1]) << "the moon band and the sun band are told apart";
    for (int r = 0; r < z.rows; ++r) {
      bool moon = false, sun = false;
      for (int c = 0; c < z.cols; ++c) moon |= at(r, c).bg == 14, sun |= at(r, c).bg == 12;
      EXPECT_FALSE(moon && sun) << "row " << r << " holds both bands";
    }
    // Nothing but the bands is a solid cell.
    for (int r = 0; r < z.rows; ++r)
      for (int c = 0; c < z.cols; ++c) {
        const ShownCell& cell = at(r, c);
        EXPECT_TRUE(cell.bg == 0 || cell.bg == 14 || cell.bg == 12) << r << "," << c << " bg " << cell.bg;
        EXPECT_NE(cell.glyph, U'\u2588') << r << "," << c;
      }
  }
}

TEST(GraphicsView, ThinLinesNeverMakeSolidCells) {
  // Lines of every slope crossing, a thick line three pixels wide, and
  // lines in the colours of their neighbours: lit dots on black everywhere.
  GraphicsScreen s = screen(640, 480);
  for (int i = 0; i < 40; ++i) {
    fill(s, 0, 100 + i * 3, 639, 100 + i * 3, 11);          // rows of lines, 2 pixels apart
    for (int y = 0; y < 480; ++y) fill(s, (y * (i + 1) / 7 + i * 16) % 640, y, (y * (i + 1) / 7 + i * 16) % 640, y, 15);
  }
  fill(s, 300, 80, 302, 446, 14);
  for (ColourDepth depth : {ColourDepth::Colours16, ColourDepth::Colours256}) {
    for (auto symbols : {TerminalCaps::Symbols::Braille, TerminalCaps::Symbols::Blocks}) {
      GraphicsView view;
      std::string out;
      TerminalCaps c = caps(25, 80, depth);
      c.symbols = symbols;
      view.render(s, c, out);
      int lit = 0;
      for (const ShownCell& cell : interpret(out, 25, 80)) {
        ASSERT_EQ(cell.bg, 0);
        ASSERT_NE(cell.glyph, U'\u2588');
        lit += cell.glyph != U' ';
      }
      EXPECT_GT(lit, 1000);
    }
  }
}

TEST(GraphicsView, DotsBecomeTheSymbolsOfEachKind) {
  // One cell of 8 x 12 pixels; single pixels light the dots they fall in.
  struct Case {
    std::vector<std::pair<int, int>> pixels;  // x, y
    char32_t braille, blocks;
  };
  const Case cases[] = {
      {{}, U' ', U' '},
      {{{0, 0}}, U'\u2801', U'\u2598'},
      {{{7, 11}}, U'\u2880', U'\u2597'},
      {{{0, 0}, {0, 3}, {0, 6}, {0, 9}}, U'\u2847', U'\u258C'},  // the left column
      {{{7, 0}, {7, 3}, {7, 6}, {7, 9}}, U'\u28B8', U'\u2590'},  // the right one
      {{{0, 0}, {7, 11}}, U'\u2881', U'\u259A'},
      // Lines in every quarter: a shade, not a solid block.
      {{{0, 0}, {7, 0}, {0, 11}, {7, 11}}, U'\u28C9', U'\u2592'},
  };
  for (const Case& k : cases) {
    GraphicsScreen s = screen(8, 12);
    for (auto [x, y] : k.pixels) fill(s, x, y, x, y, 10);
    for (auto [symbols, want] : {std::pair{TerminalCaps::Symbols::Braille, k.braille},
                                 std::pair{TerminalCaps::Symbols::Blocks, k.blocks}}) {
      GraphicsView view;
      std::string out;
      TerminalCaps c = caps(1, 1);
      c.symbols = symbols;
      view.render(s, c, out);
      const ShownCell cell = interpret(out, 1, 1)[0];
      EXPECT_EQ(static_cast<std::uint32_t>(cell.glyph), static_cast<std::uint32_t>(want))
          << k.pixels.size() << " pixels, kind " << static_cast<int>(symbols);
      if (want != U' ') {
        EXPECT_EQ(cell.fg, 10);
      }
    }
  }
}

TEST(GraphicsView, AStepShowsWhatAWholeFrameWould) {
  // A cursor line moved over the picture and its read-out changed: the
  // cells sent for the step leave the terminal as a whole new frame would.
  GraphicsScreen s = chart_foot();
  for (int x = 0; x < 640; ++x) fill(s, x, 300 - x / 8, x, 300 - x / 8, 15);
  s.texts.push_back(GraphicsText{574, 18, 40, 8, "14:36", 15, 1});
  for (auto z : {std::pair{25, 80}, std::pair{100, 300}}) {
    GraphicsScreen now = s;
    GraphicsView view;
    std::string shown;
    view.render(now, caps(z.first, z.second), shown);
    for (int step = 0; step < 3; ++step) {
      const int x = 200 + step;
      fill(now, x, 79, x, 446, 15);
      if (step > 0) fill(now, x - 1, 79, x - 1, 446, 0);
      now.texts.back().text = "14:3" + std::to_string(step);
      std::string change;
      view.render(now, caps(z.first, z.second), change);
      EXPECT_LT(change.size(), 3000u);
      shown += change;
      GraphicsView fresh;
      std::string whole;
      fresh.render(now, caps(z.first, z.second), whole);
      const auto a = interpret(shown, z.first, z.second), b = interpret(whole, z.first, z.second);
      for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_TRUE(a[i].glyph == b[i].glyph && a[i].fg == b[i].fg && a[i].bg == b[i].bg)
            << "step " << step << " cell " << i / static_cast<std::size_t>(z.second) << ","
            << i % static_cast<std::size_t>(z.second);
    }
  }
}

TEST(GraphicsView, AListAtOneToTwoRowsASpacingTakesConsecutiveRows) {
  // Eight names 12 pixels apart: 1.5 rows apart at 60 rows, where they would
  // take rows 13, 15, 16, 18, ...; at 100 rows, 2.5 rows apart, they keep
  // their own heights.
  GraphicsScreen s = screen(640, 480);
  for (int i = 0; i < 8; ++i) s.texts.push_back(GraphicsText{516, 104 + 12 * i, 40, 8, "Name" + std::to_string(i), 10});
  struct Case {
    int rows;
    std::vector<int> want;
  };
  for (const Case& k : {Case{60, {15, 16, 17, 18, 19, 20, 21, 22}},
                        Case{100, {22, 25, 27, 30, 32, 35, 37, 40}}}) {
    GraphicsView view;
    std::string out;
    view.render(s, caps(k.rows, 80), out);
    const auto cells = interpret(out, k.rows, 80);
    std::vector<int> rows;
    for (int r = 0; r < k.rows; ++r)
      if (cells[static_cast<std::size_t>(r * 80 + 64)].glyph == U'N') rows.push_back(r);
    EXPECT_EQ(rows, k.want) << k.rows;
  }
}

TEST(GraphicsView, NothingIsShownOfAnInactiveScreen) {
  GraphicsScreen s = screen(640, 480);
  s.active = false;
  GraphicsView view;
  std::string out;
  view.render(s, caps(25, 80), out);
  EXPECT_EQ(out, "");
}

}  // namespace

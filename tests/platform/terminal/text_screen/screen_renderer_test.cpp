#include "platform/terminal/text_screen/screen_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/cp437.h"
#include "pty_screen.h"

namespace {

using platform::VIDEO_BYTES;
using platform::terminal::ColourDepth;
using platform::terminal::CursorState;
using platform::terminal::ScreenRenderer;

struct Screen {
  std::array<std::uint8_t, VIDEO_BYTES> video{};
  Screen() { fill(' ', 0x07); }
  void fill(std::uint8_t ch, std::uint8_t attr) {
    for (int i = 0; i < VIDEO_BYTES; i += 2) video[i] = ch, video[i + 1] = attr;
  }
  void put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    video[row * 160 + col * 2] = ch;
    video[row * 160 + col * 2 + 1] = attr;
  }
  std::uint8_t ch(int row, int col) const { return video[row * 160 + col * 2]; }
  std::uint8_t attr(int row, int col) const { return video[row * 160 + col * 2 + 1]; }
};

// A terminal as the front end leaves it before the first frame: auto-wrap off.
struct Terminal {
  e2e::VirtualTerminal vt{25, 80};
  Terminal() { vt.feed("\x1b[?7l"); }
};

CursorState hidden() {
  CursorState c;
  c.visible = false;
  return c;
}

// Renders the screen and shows the result on the terminal; returns what was written.
std::string draw(Terminal& t, ScreenRenderer& r, const Screen& s, const CursorState& cursor = hidden(), int rows = 25,
                 int cols = 80) {
  std::string out;
  r.render(s.video.data(), cursor, rows, cols, out);
  t.vt.feed(out);
  return out;
}

// Every cell shows its character and its colours.
void expect_shows(const e2e::VirtualTerminal& vt, const Screen& s, bool colours = true, int top = 0, int left = 0) {
  int wrong = 0;
  for (int r = 0; r < 25 && wrong < 5; ++r) {
    for (int c = 0; c < 80 && wrong < 5; ++c) {
      e2e::Cell cell = vt.cell(top + r, left + c);
      const std::string glyph(platform::cp437_utf8(s.ch(r, c)));
      const bool ok = (cell.text.empty() ? " " : cell.text) == glyph && (!colours || cell.attr() == s.attr(r, c));
      if (!ok) {
        ++wrong;
        ADD_FAILURE() << "cell " << r << "," << c << " shows '" << cell.text << "' attr " << cell.attr()
                      << ", expected '" << glyph << "' attr " << int(s.attr(r, c));
      }
    }
  }
}

// A screen with every character and every attribute on it.
Screen busy_screen() {
  Screen s;
  for (int i = 0; i < 2000; ++i) s.put(i / 80, i % 80, static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13));
  return s;
}

// At every depth that shows the PC's own colours (the Linux console's 8 are).
TEST(ScreenRenderer, EveryCellShowsItsCharacterAndColoursAtEveryDepth) {
  for (ColourDepth depth : {ColourDepth::Colours256, ColourDepth::TrueColour, ColourDepth::Console}) {
    SCOPED_TRACE(static_cast<int>(depth));
    Terminal t;
    ScreenRenderer r(depth);
    Screen s = busy_screen();
    draw(t, r, s);
    expect_shows(t.vt, s);
  }
}

// A terminal with 8 or 16 colours of its own palette, whose yellow is a light
// one: brown comes as red, not as that yellow, and no text stands in its own
// background's colour (with 8, bright colours are their dark ones in bold).
TEST(ScreenRenderer, TextsKeepTheirContrastWithATerminalsOwnColours) {
  constexpr int PC_OF_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (ColourDepth depth : {ColourDepth::Colours16, ColourDepth::Colours8}) {
    SCOPED_TRACE(static_cast<int>(depth));
    Terminal t;
    ScreenRenderer r(depth);
    Screen s;
    for (int a = 0; a < 128; ++a) s.put(a / 64, a % 64, 'X', static_cast<std::uint8_t>(a));
    draw(t, r, s);
    for (int a = 0; a < 128; ++a) {
      const int fg = a & 15, bg = a >> 4;
      const e2e::Cell cell = t.vt.cell(a / 64, a % 64);
      ASSERT_GE(cell.fg, 0);
      // What the terminal's palette shows: the colour without its intensity
      // where bold stands for it.
      const int shown_fg = depth == ColourDepth::Colours8 ? cell.fg & 7 : cell.fg;
      if (fg != bg) {
        EXPECT_NE(shown_fg, cell.bg) << "attribute " << a;
      }
      if (fg == 6) {
        EXPECT_NE(cell.fg & 7, PC_OF_ANSI[3]) << "brown text is not yellow, attribute " << a;
      }
      if (bg == 6) {
        EXPECT_EQ(cell.bg, 4) << "a brown ground is red, attribute " << a;
      }
      if (fg == 14 && bg == 1) {
        EXPECT_EQ(cell.fg, 14) << "yellow on blue stays";
      }
    }
  }
}

TEST(ScreenRenderer, WritesOnlyWhatChanged) {
  Terminal t;
  ScreenRenderer r;
  Screen s;
  s.fill(' ', 0x1E);
  std::string out = draw(t, r, s);
  const std::size_t full = out.size();

  EXPECT_EQ(draw(t, r, s), "");  // nothing changed, nothing written

  struct Change {
    int row, col;
    std::uint8_t ch, attr;
  } changes[] = {
      {0, 0, 0xC9, 0x1E},  {24, 79, 0xBC, 0x1E},  // the corners: the last one must not scroll
      {10, 5, 'A', 0x4E},   {10, 7, 'B', 0x4E},    // a small gap on one row
      {11, 70, 0x10, 0x6F}, {11, 71, 'x', 0x6F},   // after a glyph of uncertain width
      {12, 0, ' ', 0x9E},                           // blink
  };
  for (const auto& c : changes) s.put(c.row, c.col, c.ch, c.attr);
  out = draw(t, r, s);
  expect_shows(t.vt, s);
  EXPECT_LT(out.size(), full / 4);
  EXPECT_TRUE(t.vt.cell(12, 0).blink);
}

TEST(ScreenRenderer, CursorFollowsTheBiosCursor) {
  Terminal t;
  ScreenRenderer r;
  Screen s;
  struct Case {
    CursorState cursor;
    bool visible;
    int shape;
  } cases[] = {
      {{20, 10, true, 6, 7}, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
      {{3, 79, true, 0, 7}, true, VTERM_PROP_CURSORSHAPE_BLOCK},
      {{3, 79, false, 0x20, 0}, false, 0},
      {{24, 0, true, 12, 13}, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
  };
  for (const auto& c : cases) {
    draw(t, r, s, c.cursor);
    EXPECT_EQ(t.vt.cursor_visible(), c.visible) << c.cursor.row << "," << c.cursor.col;
    if (!c.visible) continue;
    EXPECT_EQ(t.vt.cursor_row(), c.cursor.row);
    EXPECT_EQ(t.vt.cursor_col(), c.cursor.col);
    EXPECT_EQ(t.vt.cursor_shape(), c.shape);
  }
  // A change elsewhere puts the cursor back where it belongs.
  s.put(0, 0, 'Q', 0x07);
  draw(t, r, s, {24, 0, true, 12, 13});
  EXPECT_EQ(t.vt.cursor_row(), 24);
  EXPECT_EQ(t.vt.cursor_col(), 0);
  EXPECT_TRUE(t.vt.cursor_visible());
}

TEST(ScreenRenderer, SmallTerminalGetsAMessageThenTheScreenAgain) {
  Terminal t;
  ScreenRenderer r;
  Screen s = busy_screen();
  draw(t, r, s);

  t.vt.resize(24, 80);
  draw(t, r, s, hidden(), 24, 80);
  EXPECT_TRUE(t.vt.contains("at least 80 x 25")) << t.vt.screen_text();
  EXPECT_TRUE(t.vt.contains("this one has 80 x 24"));
  EXPECT_EQ(draw(t, r, s, hidden(), 24, 80), "");  // shown once, not on every wait

  t.vt.resize(10, 20);  // narrower than the message: it is wrapped
  draw(t, r, s, hidden(), 10, 20);
  EXPECT_TRUE(t.vt.contains("terminal of at least")) << t.vt.screen_text();

  t.vt.resize(31, 101);
  draw(t, r, s, hidden(), 31, 101);
  expect_shows(t.vt, s, true, 3, 10);
}

TEST(ScreenRenderer, ALargerTerminalShowsTheScreenCentred) {
  Terminal t;
  t.vt.resize(30, 100);
  ScreenRenderer r;
  Screen s = busy_screen();
  CursorState cursor;
  cursor.row = 24;
  cursor.col = 79;
  draw(t, r, s, cursor, 30, 100);
  expect_shows(t.vt, s, true, 2, 10);
  EXPECT_EQ(t.vt.cursor_row(), 26);
  EXPECT_EQ(t.vt.cursor_col(), 89);
  // Changes land at the same place; the margin stays blank.
  s.put(0, 0, 'Q', 0x1E);
  draw(t, r, s, cursor, 30, 100);
  expect_shows(t.vt, s, true, 2, 10);
  EXPECT_EQ(t.vt.text(0, 0, 100), std::string(100, ' '));
  EXPECT_EQ(t.vt.text(12, 0, 10), std::string(10, ' '));
  // A resize moves it.
  t.vt.resize(27, 84);
  draw(t, r, s, cursor, 27, 84);
  expect_shows(t.vt, s, true, 1, 2);
}

TEST(ScreenRenderer, InvalidateDrawsEverythingAgain) {
  Terminal t;
  ScreenRenderer r;
  Screen s = busy_screen();
  draw(t, r, s);
  t.vt.feed("\x1b[0m\x1b[2J");  // something else drew over the terminal
  r.invalidate();
  draw(t, r, s);
  expect_shows(t.vt, s);
}

TEST(ScreenRenderer, MonochromeShowsWhatAMonochromeDisplayWould) {
  // The attributes the toolkit leaves on a monochrome display.
  struct Case {
    std::uint8_t attr;
    bool reverse, bold, blink, underline;
  } cases[] = {
      {0x07, false, false, false, false}, {0x0F, false, true, false, false}, {0x70, true, false, false, false},
      {0x87, false, false, true, false},  {0x01, false, false, false, true}, {0x00, false, false, false, false},
  };
  Terminal t;
  ScreenRenderer r(ColourDepth::Mono);
  Screen s;
  for (int i = 0; i < 6; ++i) s.put(0, i, 'M', cases[i].attr);
  std::string out = draw(t, r, s);
  for (int i = 0; i < 6; ++i) {
    const auto& c = cases[i];
    e2e::Cell cell = t.vt.cell(0, i);
    EXPECT_EQ(cell.fg, -1) << int(c.attr);  // no colours at all
    EXPECT_EQ(cell.reverse, c.reverse) << int(c.attr);
    EXPECT_EQ(cell.bold, c.bold) << int(c.attr);
    EXPECT_EQ(cell.blink, c.blink) << int(c.attr);
    EXPECT_EQ(cell.underline, c.underline) << int(c.attr);
  }
  EXPECT_NE(out.find("\x1b[0;8m"), std::string::npos);  // black on black stays invisible
}

}  // namespace

/*
 * Checks the drawing layer below the windows: attributes, cursor, cell and string writes,
 * scrolling, frames and saved rectangles. A test calls a drawing function and reads the cells back
 * from the simulated video memory. That memory holds 80 by 25 cells of two bytes, character then
 * attribute, so a cell starts at row * 160 + col * 2. Current colours, the detected display and
 * the saved screen outlive a call, so fresh(mono) starts over on a monochrome or colour display
 * wherever earlier state would matter.
 */
#include "screen/video.h"

#include <string>
#include <tuple>

#include "fixture.h"

namespace {

using namespace screen;
using screen_test::hl::attr_at;
using screen_test::hl::char_at;
using screen_test::hl::row_text;

class Video : public screen_test::Toolkit {};

TEST_F(Video, MonoAttrMapping) {
  struct Case {
    int in, mono;
  };
  // The foreground collapses to 0 or 7, while intensity and blink are kept. 0x4E is foreground 6
  // with intensity on background 4: the 6 becomes 7, the background is dropped, giving 0x0F. Black
  // on a colour, or a plain colour on grey, turns into 0x70.
  const Case cases[] = {
      {0x07, 0x07}, {0x70, 0x70}, {0x6E, 0x0F}, {0x1E, 0x0F}, {0x4E, 0x0F}, {0x00, 0x00},
      {0x40, 0x70},  // black on red: reverse video
      {0x17, 0x07},  // grey on blue: light grey on black
      {0x71, 0x70},  // blue on grey: reverse video
      {0xF0, 0xF0},  // blink survives
      {0x8C, 0x8F},  // bright red blinking on black
      {0x08, 0x08},  // dark grey: fg 0 + intensity, no background
  };
  for (const Case& c : cases) {
    fresh(false);
    // mono_attr changes its argument in place, so it gets a copy and c.in stays for the second
    // display and the messages.
    int a = c.in;
    mono_attr(a);
    EXPECT_EQ(a, c.in) << "colour display changes nothing, attr " << c.in;
    fresh(true);
    a = c.in;
    mono_attr(a);
    EXPECT_EQ(a, c.mono) << "attr " << c.in;
  }
}

TEST_F(Video, TextAttrAndColours) {
  // -1 asks for the current attribute without changing it. Any other value here sets the text and
  // frame attributes together, where text_colors sets them apart.
  EXPECT_EQ(text_attr(-1), 7);
  EXPECT_EQ(text_attr(0x4E), 0x4E);
  EXPECT_EQ(attr_frame, 0x4E);
  EXPECT_EQ(text_attr(-1), 0x4E);

  fresh(true);
  // The mapped value is what gets stored and returned, so a caller on a monochrome display reads
  // back 0x0F, not the 0x4E it passed.
  EXPECT_EQ(text_attr(0x4E), 0x0F);
  EXPECT_EQ(attr_text, 0x0F);
  EXPECT_EQ(attr_frame, 0x0F);
  text_colors(0x70, 0x6E);
  EXPECT_EQ(attr_text, 0x70);
  EXPECT_EQ(attr_frame, 0x0F);
}

TEST_F(Video, DisplayDetectedOnceAndKept) {
  fresh(true);
  EXPECT_TRUE(video_is_mono());
  EXPECT_EQ(video_segment(), 0xB000u);
  screen_test::hl::machine().mono = false;  // a mode change during the run is not noticed
  EXPECT_TRUE(video_is_mono());
  // The display is looked at again only after starting over; the segment follows it, 0xB000 for
  // monochrome and 0xB800 for colour.
  fresh(false);
  EXPECT_FALSE(video_is_mono());
  EXPECT_EQ(video_segment(), 0xB800u);
}

TEST_F(Video, CursorSaveRestoreAndShapes) {
  screen_goto(12, 34);
  // Row and column are packed as row * 256 + col, here 3106.
  EXPECT_EQ(cursor_save(), 12 * 256 + 34);
  screen_goto(1, 2);
  int r = 0, c = 0;
  cursor_where(r, c);
  // Row and column are checked as one number; columns stay below 100, so 102 can only mean row 1,
  // column 2.
  EXPECT_EQ(r * 100 + c, 102);
  // 0 stands for the position last saved, not for the top left corner. Any other value is
  // unpacked: 3 * 256 + 4 gives row 3, column 4.
  cursor_restore(0);
  cursor_where(r, c);
  EXPECT_EQ(r * 100 + c, 1234);
  cursor_restore(3 * 256 + 4);
  cursor_where(r, c);
  EXPECT_EQ(r * 100 + c, 304);

  int start = 0, end = 0;
  cursor_hide();
  EXPECT_FALSE(platform::cursor_visible());
  cursor_normal();
  platform::bios_get_cursor_shape(start, end);
  EXPECT_EQ(start * 100 + end, 607);
  fresh(true);
  cursor_normal();
  platform::bios_get_cursor_shape(start, end);
  EXPECT_EQ(start * 100 + end, 1213);
}

TEST_F(Video, CellsAndStrings) {
  screen_goto(3, 10);
  cell_put('X', 0x1E);
  int r = 0, c = 0;
  cursor_where(r, c);
  EXPECT_EQ(c, 10) << "cell_put leaves the cursor";
  // The cursor has not moved, so Y replaces X and its attribute in the same cell, and only then
  // does the cursor step on.
  char_put('Y', 0x2F);
  cursor_where(r, c);
  EXPECT_EQ(c, 11);
  EXPECT_EQ(row_text(3, 10, 1), "Y");
  EXPECT_EQ(attr_at(3, 10), 0x2F);

  screen_goto(4, 78);
  // Two cells fit at columns 78 and 79, the other three land on row 5, and the cursor stays at 4,
  // 78.
  cell_repeat('=', 0x30, 5);  // runs on into the next row, as the BIOS does
  EXPECT_EQ(row_text(4, 78, 2), "==");
  EXPECT_EQ(row_text(5, 0, 4), "=== ");
  cursor_where(r, c);
  EXPECT_EQ(r * 100 + c, 478);

  // string_put_at is given no attribute below and takes the current one. It leaves the cursor
  // behind the text, at column 5 + 5 = 10.
  text_attr(0x4E);
  string_put_at(7, 5, "Hello");
  EXPECT_EQ(row_text(7, 5, 5), "Hello");
  EXPECT_EQ(attr_at(7, 9), 0x4E);
  cursor_where(r, c);
  EXPECT_EQ(r * 100 + c, 710);
}

TEST_F(Video, CellWritesShowColoursAsTheDisplayDoes) {
  // Each writer with a colour a caller gives directly, on both displays.
  struct Case {
    const char* what;
    void (*write)(int attr);
    // The last cell the writer touches: four repeats from column 3 end at column 6, and scrolling
    // up by one blanks the bottom row, 5.
    int row, col;
  };
  const Case cases[] = {
      {"cell_put", [](int a) { screen_goto(2, 3); cell_put('x', a); }, 2, 3},
      {"char_put", [](int a) { screen_goto(2, 3); char_put('x', a); }, 2, 3},
      {"cell_repeat", [](int a) { screen_goto(2, 3); cell_repeat('x', a, 4); }, 2, 6},
      {"string_put", [](int a) { screen_goto(2, 3); string_put("xy", a); }, 2, 4},
      {"screen_clear", [](int a) { screen_clear(a); }, 24, 79},
      {"bios_scroll", [](int a) { bios_scroll(1, 1, 5, 5, 0, 1, a); }, 5, 5},
  };
  for (const Case& c : cases) {
    // The first entry names std::tuple so that the bare braces after it take its type.
    for (auto [mono, attr, shown] : {std::tuple{false, 0x1E, 0x1E}, {false, 0x6F, 0x6F},
                                     {true, 0x1E, 0x0F}, {true, 0x6F, 0x0F}, {true, 0x70, 0x70},
                                     {true, 0x4E, 0x0F}}) {
      fresh(mono);
      c.write(attr);
      EXPECT_EQ(attr_at(c.row, c.col), shown) << c.what << (mono ? " mono " : " colour ") << attr;
    }
  }
}

TEST_F(Video, NothingIsWrittenOffTheScreen) {
  const auto before = video();
  // Column 80 must not spill into the next row: row 5, column 80 would be the address of row 6,
  // column 0.
  for (auto [row, col] : {std::pair{30, 0}, {-1, 5}, {5, 80}, {25, 0}}) {
    screen_goto(row, col);
    cell_put('Z', 0x4F);
    char_put('Z', 0x4F);
    cell_repeat('Z', 0x4F, 100);
  }
  EXPECT_EQ(video(), before);
  screen_goto(24, 75);
  cell_repeat('Z', 0x4F, 100);  // clipped at the end of video memory
  EXPECT_EQ(row_text(24, 75, 5), "ZZZZZ");
}

TEST_F(Video, ClearAndScroll) {
  for (int row = 0; row < 6; ++row) string_put_at(row, 0, std::string(10, static_cast<char>('a' + row)));
  // The arguments are top, left, bottom, right, direction (0 up, 1 down), number of lines and the
  // attribute of the blanked lines. Only columns 2 to 5 move, so row 1 keeps its b's on both sides
  // of the c's from row 2.
  bios_scroll(1, 2, 4, 5, 0, 1, 0x1F);  // up one line
  EXPECT_EQ(row_text(0, 0, 10), "aaaaaaaaaa");
  EXPECT_EQ(row_text(1, 0, 10), "bbccccbbbb");
  EXPECT_EQ(row_text(3, 0, 10), "ddeeeedddd");
  EXPECT_EQ(row_text(4, 0, 10), "ee    eeee");
  EXPECT_EQ(attr_at(4, 2), 0x1F);
  EXPECT_EQ(attr_at(4, 6), 0x07);
  // Rows 1 to 4 of the region held c, d, e and blanks; two lines down, c and d land on rows 3 and
  // 4 and the rest is pushed out.
  bios_scroll(1, 2, 4, 5, 1, 2, 0x2F);  // down two lines
  EXPECT_EQ(row_text(1, 0, 10), "bb    bbbb");
  EXPECT_EQ(row_text(2, 0, 10), "cc    cccc");
  EXPECT_EQ(row_text(3, 2, 4), "cccc");
  EXPECT_EQ(row_text(4, 2, 4), "dddd");
  bios_scroll(0, 0, 5, 9, 0, 0, 0x30);  // 0 lines blanks it all
  EXPECT_EQ(row_text(5, 0, 10), std::string(10, ' '));
  EXPECT_EQ(attr_at(0, 9), 0x30);
  EXPECT_EQ(char_at(0, 10), ' ');
  EXPECT_EQ(attr_at(0, 10), 0x07);

  screen_goto(9, 9);
  screen_clear(0x17);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(row_text(row), std::string(80, ' '));
  EXPECT_EQ(attr_at(24, 79), 0x17);
  // Started at 1 so that only a cursor really moved to 0, 0 gives the sum 0.
  int r = 1, c = 1;
  cursor_where(r, c);
  EXPECT_EQ(r + c, 0);
}

TEST_F(Video, FrameStyles) {
  struct Case {
    int style;
    const char* top;
    const char* middle;
    const char* bottom;
    const char* rule;
  };
  // Styles 1 to 5 have fixed character sets, with tees on a rule that match the sides. A style
  // such as 0x2A is itself the character to draw with, here an asterisk.
  const Case cases[] = {
      {1, "\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9", "\xC3\xC4\xC4\xB4"},
      {2, "\xD5\xCD\xCD\xB8", "\xB3  \xB3", "\xD4\xCD\xCD\xBE", "\xC6\xCD\xCD\xB5"},
      {3, "\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC", "\xCC\xCD\xCD\xB9"},
      {4, "\xD6\xC4\xC4\xB7", "\xBA  \xBA", "\xD3\xC4\xC4\xBD", "\xC7\xC4\xC4\xB6"},
      {5, "+--+", "|  |", "+--+", "+--+"},
      {0x2A, "****", "*  *", "****", "****"},
  };
  for (const Case& c : cases) {
    fresh(false);
    // Text and frame get different attributes, so the checks below can tell which one each cell
    // was drawn with.
    text_colors(0x07, 0x6E);
    box_draw(2, 3, 5, 6, c.style);
    EXPECT_EQ(row_text(2, 3, 4), c.top) << "style " << c.style;
    EXPECT_EQ(row_text(3, 3, 4), c.middle) << "style " << c.style;
    EXPECT_EQ(row_text(4, 3, 4), c.middle) << "style " << c.style;
    EXPECT_EQ(row_text(5, 3, 4), c.bottom) << "style " << c.style;
    EXPECT_EQ(attr_at(2, 3), 0x6E);
    EXPECT_EQ(attr_at(5, 6), 0x6E);
    EXPECT_EQ(attr_at(3, 4), 0x07) << "the inside is not touched";
    int r = 0, col = 0;
    cursor_where(r, col);
    EXPECT_EQ(r * 100 + col, 506) << "the last corner is written without moving on";
    hline_draw(9, 3, 6, c.style);
    EXPECT_EQ(row_text(9, 3, 4), c.rule) << "style " << c.style;
  }
}

TEST_F(Video, RectangleSaveRestore) {
  paint_pattern();
  const auto before = video();
  // 4 rows of 10 cells at 2 bytes make 80 bytes. The first byte comes from offset 3 * 160 + 140,
  // the last from 6 * 160 + 159.
  std::vector<std::uint8_t> buf(rect_bytes(3, 70, 6, 79));
  rect_save(3, 70, 6, 79, buf);
  EXPECT_EQ(buf[0], before[3 * 160 + 140]);
  EXPECT_EQ(buf[buf.size() - 1], before[6 * 160 + 159]);
  screen_clear(0);
  rect_restore(3, 70, 6, 79, buf);
  auto after = video();
  for (int row = 3; row <= 6; ++row)
    for (int b = 140; b < 160; ++b) EXPECT_EQ(after[row * 160 + b], before[row * 160 + b]);
  // Cells outside the rectangle keep the blanks of the clear.
  EXPECT_EQ(after[0], 0x20);

  // A rectangle hanging off the screen copies only its visible cells.
  std::vector<std::uint8_t> edge(rect_bytes(23, 78, 26, 81), 0xEE);
  rect_save(23, 78, 26, 81, edge);
  EXPECT_EQ(edge[0], after[23 * 160 + 156]);
  // A buffer row keeps its full 4 cells, 8 bytes, though only columns 78 and 79 exist. Bytes 0 to
  // 3 are filled, bytes 4 to 7 are skipped, and row 25 would start at byte 16.
  EXPECT_EQ(edge[4], 0xEE);
  EXPECT_EQ(edge[8 * 2], 0xEE) << "row 25 is off the screen";
  // The filler must not reach the screen, so restoring skips the same cells that saving did.
  rect_restore(23, 78, 26, 81, edge);
  EXPECT_EQ(video(), after);
}

TEST_F(Video, WholeScreenSaveIsOneLevel) {
  paint_pattern();
  const auto first = video();
  screen_save();
  screen_clear(0x10);
  const auto second = video();
  screen_save();  // replaces the first save
  string_put_at(0, 0, "changed");
  screen_restore();
  EXPECT_EQ(video(), second);
  // Had the first save been kept underneath, the pattern would come back here.
  screen_restore();  // nothing left to restore
  EXPECT_EQ(video(), second);
  // If both screens were equal, the checks above could not tell the two saves apart.
  EXPECT_NE(first, second);
}

}  // namespace

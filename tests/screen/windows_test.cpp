/*
 * Exercises overlapping text windows by comparing video memory and window state after they are
 * opened, raised, closed and written to. Where stacking matters, the expected picture is rebuilt
 * rather than written out: the toolkit is reset, a pattern painted and the samples opened in the
 * wanted order, and those bytes must equal what raising or closing leaves behind. A rebuild
 * discards the open windows, so expected screens are collected before the windows under test are
 * opened. Several tests also change the current colours after opening a window, to show that it
 * goes on using its own.
 */
#include "screen/windows.h"

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "screen_compare.h"

namespace {

using namespace screen;
namespace hl = screen_test::hl;

// Overlapping windows, each with its own colours, frame and text.
struct Sample {
  // The edges are screen cells and belong to the window. Style 0 draws no frame, 1 a single one
  // and 3 a double one.
  int top, left, bottom, right, style, attr;
  const char* text;
};
// Sample 0 overlaps each of the other four, while sample 2, in rows 0 to 5, meets only sample 0.
// The attributes all differ, so a cell restored from the wrong window shows up even where the
// characters agree.
const Sample SAMPLES[] = {
    {2, 5, 12, 40, 3, 0x1F, "first window"},
    {6, 20, 18, 60, 1, 0x2E, "second\nwith two lines"},
    {0, 0, 5, 30, 0, 0x4F, "unframed third"},
    {10, 35, 23, 79, 2, 0x70, "fourth\ttabbed"},
    {8, 10, 14, 70, 5, 0x5A, "fifth over all"},
};

class Windows : public screen_test::Toolkit {
 protected:
  // Opens SAMPLES[i] and writes its text; returns the handle.
  static int open_sample(int i) {
    const Sample& s = SAMPLES[i];
    // Flipping the intensity bit gives the frame a colour other than the text's, 0x17 beside 0x1F
    // for the first sample, so mixing up the two attributes changes the picture.
    text_colors(s.attr, s.attr ^ 0x08);
    const int w = window_open(s.top, s.left, s.bottom, s.right, s.style);
    EXPECT_GE(w, 0);
    window_puts(w, s.text);
    return w;
  }
  // The screen shown by the pattern with the given samples opened in this
  // order (resets the toolkit).
  static std::vector<std::uint8_t> reference(const std::vector<int>& order) {
    // Handles start again at 0 after the reset, so one kept from before the call now names a
    // different window or none.
    fresh(false);
    paint_pattern();
    for (int i : order) open_sample(i);
    return video();
  }
};

// The stack from the bottom up, as the links say, checked against the top.
std::vector<int> stack_bottom_up() {
  // Walks down from active_window along the below links, then back up from the lowest window along
  // the above links. A link mended in one direction only makes the two lists differ. -1 ends both
  // walks, and an empty stack gives an empty list.
  std::vector<int> down;
  for (int v = active_window; v != -1; v = window_get(v)->below) down.push_back(v);
  std::vector<int> up;
  int bottom = down.empty() ? -1 : down.back();
  for (int v = bottom; v != -1; v = window_get(v)->above) up.push_back(v);
  std::reverse(down.begin(), down.end());
  EXPECT_EQ(up, down) << "below and above links agree";
  return up;
}

TEST_F(Windows, AnyOrderOfClosingRestoresTheScreen) {
  // Starts sorted, which next_permutation needs in order to go through all 24 arrangements.
  std::vector<int> order = {0, 1, 2, 3};
  do {
    const auto before = reference({});
    const std::vector<int> handle = {0, 1, 2, 3};  // the lowest free slots, in order
    // Each expected screen is a rebuild with the windows still open.
    std::vector<std::vector<std::uint8_t>> expected;
    std::vector<int> remaining = {0, 1, 2, 3};
    for (int i : order) {
      // The windows left keep their stacking order. For the closing order 2, 0, 1, 3 the rebuilds
      // open {0, 1, 3}, then {1, 3}, then {3}, then nothing.
      remaining.erase(std::find(remaining.begin(), remaining.end(), i));
      expected.push_back(reference(remaining));
    }
    // The rebuilds have reset the toolkit, so the four windows are opened anew here, and sample i
    // has handle i again.
    reference({0, 1, 2, 3});
    for (std::size_t k = 0; k < order.size(); ++k) {
      EXPECT_EQ(window_close(handle[order[k]]), 0);
      EXPECT_TRUE(video() == expected[k]) << "closing " << order[k] << " as number " << k;
    }
    EXPECT_TRUE(video() == before);
    EXPECT_EQ(active_window, -1);
    EXPECT_EQ(window_count(), 0);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(Windows, RaiseAndCloseKeepEveryWindowIntact) {
  struct Step {
    bool close;
    int sample;              // which window
    std::vector<int> stack;  // samples from the bottom up afterwards
  };
  // The stack starts as {0, 1, 2, 3, 4}; raising 0 takes it from the bottom to the top, {1, 2, 3,
  // 4, 0}. Raising 2 a second time must change nothing. The closes then take windows from the
  // middle (3 and 0), the top (4) and the bottom (2), and last the only one left, so each kind of
  // relinking is met.
  const Step steps[] = {
      {false, 0, {1, 2, 3, 4, 0}}, {false, 2, {1, 3, 4, 0, 2}}, {false, 2, {1, 3, 4, 0, 2}},
      {true, 3, {1, 4, 0, 2}},     {false, 1, {4, 0, 2, 1}},    {true, 0, {4, 2, 1}},
      {false, 4, {2, 1, 4}},       {true, 4, {2, 1}},           {true, 2, {1}},
      {false, 1, {1}},             {true, 1, {}},
  };
  // The expected screens first: each rebuild resets the toolkit.
  std::vector<std::vector<std::uint8_t>> expected;
  for (const Step& s : steps) expected.push_back(reference(s.stack));
  fresh(false);
  paint_pattern();
  std::vector<int> handle(5);
  for (int i = 0; i < 5; ++i) handle[i] = open_sample(i);
  // The stack check compares handles with sample numbers, which works only while the two are
  // equal, so the test stops here if they are not.
  ASSERT_EQ(handle, (std::vector<int>{0, 1, 2, 3, 4}));
  for (std::size_t k = 0; k < std::size(steps); ++k) {
    const Step& s = steps[k];
    if (s.close) {
      EXPECT_EQ(window_close(handle[s.sample]), 0);
    } else {
      // Raising the window already on top also returns 1, as in the third step.
      EXPECT_EQ(window_raise(handle[s.sample]), 1);
    }
    std::vector<int> samples;
    for (int h : stack_bottom_up()) samples.push_back(h);  // handle i holds sample i
    EXPECT_EQ(samples, s.stack) << "step " << k;
    EXPECT_TRUE(video() == expected[k]) << "step " << k;
  }
  EXPECT_EQ(window_raise(0), -1) << "empty stack";
  EXPECT_EQ(window_close(0), -1);
}

TEST_F(Windows, TheTwentySixthWindowFails) {
  paint_pattern();
  for (int i = 0; i < WINDOW_MAX; ++i) EXPECT_EQ(window_open(i, i, i + 2, i + 10, 1), i);
  const auto full = video();
  EXPECT_EQ(window_open(0, 0, 5, 5, 1), -1);
  EXPECT_EQ(window_open_shadowed(0, 0, 5, 5, 1), -1);
  EXPECT_TRUE(video() == full) << "a refused open changes nothing";
  EXPECT_EQ(active_window, WINDOW_MAX - 1);
  EXPECT_EQ(window_count(), WINDOW_MAX);
  // Freed as 7, then 3, so that handing out the lowest slot first can be told from handing them
  // out in the order they were freed.
  EXPECT_EQ(window_close(7), 0);
  EXPECT_EQ(window_close(3), 0);
  EXPECT_EQ(window_open(1, 1, 3, 9, 1), 3) << "the lowest free slot is reused";
  EXPECT_EQ(window_open(1, 1, 3, 9, 1), 7);
  EXPECT_EQ(window_open(1, 1, 3, 9, 1), -1);
}

TEST_F(Windows, RefusedRectanglesAndHandles) {
  const auto before = video();
  EXPECT_EQ(window_open(5, 5, 4, 10, 1), -1) << "bottom above top";
  EXPECT_EQ(window_open(5, 10, 8, 9, 1), -1) << "right left of left";
  const int w = window_open(2, 2, 6, 20, 1);
  const auto opened = video();
  // The open window has handle 0, so 1 is a free slot right beside it, and the others are negative
  // or larger numbers.
  for (int bad : {-1, 1, 25, 1000}) {
    EXPECT_EQ(window_puts(bad, "nothing"), -1);
    EXPECT_EQ(window_raise(bad), -1);
    EXPECT_EQ(window_close(bad), -1);
    EXPECT_EQ(window_close_shadowed(bad), -1);
    EXPECT_EQ(window_reframe(bad, 3), -1);
    // No result is looked at for these four calls; the screen comparison after the loop shows that
    // they drew nothing.
    window_goto(bad, 1, 1);
    window_clear(bad);
    window_title(bad, "t", 0);
    window_rule(bad, 1);
  }
  EXPECT_TRUE(video() == opened);
  window_close(w);
  EXPECT_TRUE(video() == before);
}

TEST_F(Windows, GotoClampsToTheInside) {
  struct Case {
    // Positions asked for are relative to the inside. With a frame that is rows 6 to 14 and
    // columns 11 to 49, so 99, 99 is held at 8, 38, which is 14, 49 on the screen. Without one the
    // whole 11 by 41 rectangle counts and the limit is 10, 40.
    int style, row, col;
    int screen_row, screen_col;  // hardware cursor
    int rel_row, rel_col;        // stored window cursor
  };
  // Window rows 5..15, columns 10..50.
  const Case cases[] = {
      {1, 99, 99, 14, 49, 8, 38}, {1, 0, 0, 6, 11, 0, 0}, {1, 8, 38, 14, 49, 8, 38},
      {1, 9, 39, 14, 49, 8, 38},  {1, 3, 99, 9, 49, 3, 38}, {0, 99, 99, 15, 50, 10, 40},
      {0, 0, 0, 5, 10, 0, 0},
  };
  for (const Case& c : cases) {
    fresh(false);
    const int w = window_open(5, 10, 15, 50, c.style);
    window_goto(w, c.row, c.col);
    int r = 0, col = 0;
    platform::bios_get_cursor(r, col);
    EXPECT_EQ(r, c.screen_row) << c.style << " " << c.row << "," << c.col;
    EXPECT_EQ(col, c.screen_col) << c.style << " " << c.row << "," << c.col;
    EXPECT_EQ(window_get(w)->cursor_row, c.rel_row);
    EXPECT_EQ(window_get(w)->cursor_col, c.rel_col);
  }
  fresh(false);
  const int w = window_open(5, 10, 15, 50, 1);
  // The last positions count from 0, so they are one less than the inside's 9 rows and 39 columns.
  EXPECT_EQ(window_last_row(w), 8);
  EXPECT_EQ(window_last_col(w), 38);
}

TEST_F(Windows, PutsControlCharactersAndScrolling) {
  // Inside 10 columns by 3 rows at screen (1, 1).
  struct Case {
    const char* name;
    int start_row, start_col;
    // A tab from column 0 lands on column 8. From column 2 the sum 2 + 8 = 10 is past the last
    // column, 9, and the text goes on at column 0 of the same row, so V replaces the t of top. A
    // full last row wraps at once: after the tenth digit the inside has scrolled up and the cursor
    // stands at 2, 0, below the digits.
    std::string text;
    std::vector<std::string> rows;  // the inside afterwards
    int row, col;                   // the window cursor afterwards
  };
  const std::string blank(10, ' ');
  const Case cases[] = {
      {"plain", 0, 0, "abc", {"abc       ", blank, blank}, 0, 3},
      {"wrap at the right", 0, 7, "abcde", {"       abc", "de        ", blank}, 1, 2},
      {"last row scrolls", 2, 0, "0123456789", {"mid       ", "0123456789", blank}, 2, 0},
      {"newline", 0, 4, "a\nb", {"top a     ", "bid       ", "bot       "}, 1, 1},
      {"newline at the last row", 2, 2, "x\ny", {"mid       ", "box       ", "y         "}, 2, 1},
      {"carriage return", 1, 3, "ab\rZ", {"top       ", "Zidab     ", "bot       "}, 1, 1},
      {"tab", 0, 0, "\tT\tU", {"Uop     T ", "mid       ", "bot       "}, 0, 1},
      {"tab near the right edge", 0, 2, "\tV", {"Vop       ", "mid       ", "bot       "}, 0, 1},
      {"form feed clears", 1, 5, "q\fw", {"w         ", blank, blank}, 0, 1},
      {"vertical tab is a character", 0, 0, "\v", {"\vop       ", "mid       ", "bot       "}, 0, 1},
  };
  for (const Case& c : cases) {
    fresh(false);
    text_colors(0x1E, 0x1F);
    const int w = window_open(0, 0, 4, 11, 1);
    // These two cases expect blank rows around their text, so they start in an empty window. The
    // others get a word in each row, which shows what was scrolled, overwritten, cleared or kept.
    if (std::string(c.name) != "plain" && std::string(c.name) != "wrap at the right") {
      window_print_at(w, 0, 0, "top");
      window_print_at(w, 1, 0, "mid");
      window_print_at(w, 2, 0, "bot");
    }
    text_attr(0x4F);  // the window's own attribute is used, not the current one
    window_goto(w, c.start_row, c.start_col);
    EXPECT_EQ(window_puts(w, c.text), 0);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(hl::row_text(1 + r, 1, 10), c.rows[r]) << c.name << " row " << r;
    EXPECT_EQ(window_get(w)->cursor_row, c.row) << c.name;
    EXPECT_EQ(window_get(w)->cursor_col, c.col) << c.name;
    EXPECT_EQ(attr_text, 0x4F) << "restored after writing";
    EXPECT_EQ(hl::attr_at(1, 1), 0x1E) << c.name;
    // The corners and line of a single frame in code page 437; scrolling and wrapping must stay
    // inside them.
    EXPECT_EQ(hl::row_text(0, 0, 12), "\xDA" + std::string(10, '\xC4') + "\xBF") << c.name << ": frame kept";
    EXPECT_EQ(hl::row_text(4, 0, 1), "\xC0") << c.name;
  }
}

TEST_F(Windows, WritingContinuesAtTheWindowsOwnCursor) {
  const int a = window_open(2, 2, 8, 30, 1);
  window_puts(a, "one ");
  const int b = window_open(4, 10, 12, 40, 1);
  window_puts(b, "cover");
  window_puts(a, "two");  // raises a and goes on where it was
  EXPECT_EQ(active_window, a);
  EXPECT_EQ(hl::row_text(3, 3, 7), "one two");
  int r = 0, c = 0;
  platform::bios_get_cursor(r, c);
  // Row 3 and column 10 packed into one number: the seven characters fill columns 3 to 9, and the
  // cursor stands after them.
  EXPECT_EQ(r * 100 + c, 310);
  window_close(a);
  // These cells lay under a while it was on top, so closing it has to bring b's text back.
  EXPECT_EQ(hl::row_text(5, 11, 5), "cover");
}

TEST_F(Windows, TitlesAndCaptions) {
  struct Case {
    // Alignment 0 centres the text, 1 puts it at the left and 2 at the right. In the window from
    // 10 to 51, May starts at 12 on the left, one line cell after the corner, and fills 46 to 48
    // on the right, two line cells before the corner.
    int left, right, align;
    std::string text;
    int col;  // where the text starts
  };
  const Case cases[] = {
      {0, 41, 0, std::string(24, 'T'), 9},  // inside 40: 9 right of the left edge
      {10, 51, 0, "May", 10 + 19},          // (39 + 3 - 3) / 2
      {10, 51, 1, "May", 12},
      {10, 51, 2, "May", 51 - 3 - 2},
  };
  for (const Case& c : cases) {
    for (bool caption : {false, true}) {
      fresh(false);
      text_colors(0x70, 0x6E);
      const int w = window_open(3, c.left, 9, c.right, 3);
      // Changed after opening, so text drawn in the current colours instead of the window's would
      // fail the attribute check below.
      text_colors(0x07, 0x07);
      if (caption) {
        window_caption(w, c.text, c.align);
      } else {
        window_title(w, c.text, c.align);
      }
      const int row = caption ? 9 : 3;
      const int len = static_cast<int>(c.text.size());
      EXPECT_EQ(hl::row_text(row, c.col, len), c.text) << c.text << " align " << c.align;
      // 0xCD is the double horizontal line in code page 437, matching style 3.
      EXPECT_EQ(hl::char_at(row, c.col - 1), 0xCD) << "frame before the text";
      EXPECT_EQ(hl::char_at(row, c.col + len), 0xCD) << "frame after the text";
      EXPECT_EQ(hl::attr_at(row, c.col), 0x6E) << "in the frame attribute";
      EXPECT_FALSE(platform::cursor_visible()) << "cursor parked off the screen";
    }
  }
  // Unframed: nothing. Too long: kept within the window.
  fresh(false);
  const int plain = window_open(3, 10, 9, 30, 0);
  const auto before = video();
  window_title(plain, "Title", 0);
  window_caption(plain, "Caption", 2);
  EXPECT_TRUE(video() == before);
  // Eleven columns wide, corners included: the 30 letters are cut to fill columns 10 to 20, and
  // the cells on both sides stay blank.
  const int framed = window_open(12, 10, 14, 20, 1);
  window_title(framed, std::string(30, 'L'), 2);
  EXPECT_EQ(hl::row_text(12, 10, 11), std::string(11, 'L'));
  EXPECT_EQ(hl::char_at(12, 9), ' ');
  EXPECT_EQ(hl::char_at(12, 21), ' ');
  (void)framed;
}

TEST_F(Windows, RulesAndReframing) {
  text_colors(0x1F, 0x1E);
  const int w = window_open(2, 4, 8, 14, 3);
  text_colors(0x07, 0x07);
  // Counted from the inside, so row 2 is screen row 5: the top frame row 2, plus 1, plus 2.
  window_rule(w, 2);
  // The rule in the frame's attribute, tees at both ends.
  const e2e::ExpectedScreen ruled = e2e::with_rows(e2e::FRESH_SCREEN, {
      {2, "    ╔═════════╗                                                                 ",
       "ssssbbbbbbbbbbbsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"},
      {3, "    ║         ║                                                                 ",
       "ssssbwwwwwwwwwbsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"},
      {4, "    ║         ║                                                                 ",
       "ssssbwwwwwwwwwbsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"},
      {5, "    ╠═════════╣                                                                 ",
       "ssssbbbbbbbbbbbsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"},
      {6, "    ║         ║                                                                 ",
       "ssssbwwwwwwwwwbsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"},
      {7, "    ║         ║                                                                 ",
       "ssssbwwwwwwwwwbsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"},
      {8, "    ╚═════════╝                                                                 ",
       "ssssbbbbbbbbbbbsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"},
  });
  EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), ruled));
  EXPECT_EQ(attr_frame, 0x07) << "the current frame attribute is kept";

  window_caption(w, "cap", 1);
  // Only the border cells are redrawn. The rule's double line is inside the window and stays,
  // while its two ends turn into plain sides.
  EXPECT_EQ(window_reframe(w, 1), 1);
  EXPECT_EQ(window_get(w)->style, 1);
  // Single-line now: the caption goes, and the rule's tees too.
  const e2e::ExpectedScreen reframed = e2e::with_rows(e2e::FRESH_SCREEN, {
      {2, "    ┌─────────┐                                                                 ",
       "ssssbbbbbbbbbbbsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"},
      {3, "    │         │                                                                 ",
       "ssssbwwwwwwwwwbsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"},
      {4, "    │         │                                                                 ",
       "ssssbwwwwwwwwwbsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"},
      {5, "    │═════════│                                                                 ",
       "ssssbbbbbbbbbbbsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"},
      {6, "    │         │                                                                 ",
       "ssssbwwwwwwwwwbsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"},
      {7, "    │         │                                                                 ",
       "ssssbwwwwwwwwwbsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"},
      {8, "    └─────────┘                                                                 ",
       "ssssbbbbbbbbbbbsssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"},
  });
  EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), reframed));
  const int plain = window_open(10, 4, 12, 14, 0);
  // A window opened without a frame cannot be given one later; the call fails and the style stays
  // 0.
  EXPECT_EQ(window_reframe(plain, 1), -1);
  EXPECT_EQ(window_get(plain)->style, 0);
}

TEST_F(Windows, ShadowCells) {
  paint_pattern();
  const auto before = video();
  text_colors(0x1F, 0x1E);
  const int w = window_open_shadowed(5, 10, 12, 40, 1);
  ASSERT_GE(w, 0);
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      const bool inside = row >= 5 && row <= 12 && col >= 10 && col <= 40;
      // The shadow is the window's outline moved down by one row and right by two columns: a strip
      // two columns wide beside rows 6 to 13, and one row below, starting at column 12.
      const bool right = row >= 6 && row <= 13 && (col == 41 || col == 42);
      const bool under = row == 13 && col >= 12 && col <= 40;
      // Each cell is a character byte followed by its attribute byte, so a row of 80 cells takes
      // 160 bytes.
      const int i = row * 160 + col * 2;
      if (inside) continue;
      EXPECT_EQ(hl::char_at(row, col), before[i]) << row << "," << col << ": characters stay readable";
      EXPECT_EQ(hl::attr_at(row, col), right || under ? 0x07 : before[i + 1]) << row << "," << col;
    }
  }
  // Another window over part of the shadow and closed again leaves it as it was.
  const auto shadowed = video();
  // Covers rows 10 to 13 of the right strip and columns 35 to 40 of the lower one.
  const int over = window_open(10, 35, 20, 60, 1);
  window_close(over);
  EXPECT_TRUE(video() == shadowed);
  // The shadow lies outside the window's own rectangle, so closing has to restore those cells as
  // well.
  EXPECT_EQ(window_close_shadowed(w), 0);
  EXPECT_TRUE(video() == before);
}

TEST_F(Windows, ShadowAtTheScreenEdge) {
  paint_pattern();
  const auto before = video();
  // Row 24 and column 79 are the last on the screen, so both strips would fall outside it. Opening
  // must still succeed, and closing must still give back the exact pattern.
  const int w = window_open_shadowed(20, 60, 24, 79, 1);  // no room for a shadow
  ASSERT_GE(w, 0);
  window_close_shadowed(w);
  EXPECT_TRUE(video() == before);
}

}  // namespace

/*
 * Draws text, frames and scrolled areas by writing character and attribute bytes straight into
 * video memory, while the cursor goes through the BIOS. Most drawing starts at the cursor:
 * string_put calls char_put, which writes through cell_repeat and then moves the cursor on. The
 * display type is looked up once and kept, and on a monochrome one mono_attr reduces colours
 * before they are stored or written. Rectangles are clipped to the screen, both when scrolled and
 * when copied to or from a buffer.
 */
#include "screen/video.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/pc.h"
#include "screen/state_reset.h"

namespace screen {

int attr_text = 7;
int attr_frame = 7;

namespace {

struct Display {
  bool detected = false;
  bool mono = false;
  unsigned segment = 0xB800;
};

Display display;
int remembered_cursor = 0;
std::unique_ptr<std::uint8_t[]> whole_screen;  // the buffer of screen_save

// Asks the BIOS on the first call only; a later mode change goes unnoticed until
// video_state_reset. Modes 0 and 2 count as mono although their text lies at 0xB800, like that of
// the colour modes.
const Display& detect() {
  if (!display.detected) {
    int mode = platform::bios_video_mode();
    display.mono = mode == 7 || mode == 0 || mode == 2;
    display.segment = mode == 7 ? 0xB000 : 0xB800;
    display.detected = true;
  }
  return display;
}

bool on_screen(int row, int col) {
  return row >= 0 && row < SCREEN_ROWS && col >= 0 && col < SCREEN_COLS;
}

// A row is 80 cells of two bytes, character then attribute: row 1, column 3 is at 160 + 6 = 166.
// Nothing is checked here, so callers must clip first.
std::uint8_t* cell(int row, int col) { return platform::video_memory() + row * 160 + col * 2; }

// Copies a rectangle between the screen and a buffer laid out row by row;
// cells off the screen keep their place in the buffer but are not copied.
template <bool ToScreen, typename Byte>
void rect_copy(int top, int left, int bottom, int right, std::span<Byte> buffer) {
  if (bottom < top || right < left || buffer.size() < rect_bytes(top, left, bottom, right)) return;
  const int width = right - left + 1;
  const int first = std::max(left, 0), last = std::min(right, SCREEN_COLS - 1);
  if (first > last) return;
  const std::size_t bytes = static_cast<std::size_t>(last - first + 1) * 2;
  for (int row = std::max(top, 0); row <= std::min(bottom, SCREEN_ROWS - 1); ++row) {
    // The buffer is addressed by the unclipped rectangle: with left -2 and right 5 a line has 8
    // cells and the copy starts 2 cells in. A save and a restore of the same rectangle therefore
    // agree.
    Byte* line = buffer.data() + static_cast<std::size_t>((row - top) * width + (first - left)) * 2;
    // Decided at compile time because a restore has a const buffer, for which the other branch
    // would not compile.
    if constexpr (ToScreen) {
      std::memcpy(cell(row, first), line, bytes);
    } else {
      std::memcpy(line, cell(row, first), bytes);
    }
  }
}

}  // namespace

namespace detail {
void video_state_reset() {
  attr_text = attr_frame = 7;
  display = Display{};
  remembered_cursor = 0;
  whole_screen.reset();
}
}  // namespace detail

// ---------------------------------------------------------------- attributes
int text_attr(int attr) {
  // -1 only asks for the current attribute and changes nothing.
  if (attr == -1) return attr_text;
  mono_attr(attr);
  attr_text = attr_frame = attr;
  return attr;
}

void text_colors(int text, int frame) {
  attr_text = text;
  attr_frame = frame;
  mono_attr(attr_text);
  mono_attr(attr_frame);
}

// Leaves a colour display's attribute alone. On mono the result is light on black or, for
// background 7 or a black foreground on any colour, black on light; intensity and blink stay. So
// 0x4E becomes 0x0F and 0x20 becomes 0x70. A second pass changes nothing, which matters because
// stored attributes are mapped again in cell_repeat.
void mono_attr(int& attr) {
  if (!detect().mono) return;
  int fg = attr & 7, bg = attr & 0x70;
  const int intensity = attr & 8, blink = attr & 0x80;
  if (fg == 0) {
    if (bg != 0) bg = 0x70;
  } else if (fg == 7) {
    bg = 0;
  } else {
    fg = 7;
  }
  if (bg == 0x70) {
    fg = 0;
  } else if (bg != 0) {
    bg = 0;
  }
  attr = bg + fg + intensity + blink;
}

// ---------------------------------------------------------------- video state
int video_mode() { return platform::bios_video_mode(); }
unsigned video_segment() { return detect().segment; }
bool video_is_mono() { return detect().mono; }

// -------------------------------------------------------------------- cursor
void screen_goto(int row, int col) { platform::bios_set_cursor(row, col); }

void cursor_where(int& row, int& col) { platform::bios_get_cursor(row, col); }

int cursor_save() {
  int row = 0, col = 0;
  platform::bios_get_cursor(row, col);
  // Row in the high byte, column in the low one: row 5, column 10 gives 1290.
  remembered_cursor = row * 256 + col;
  return remembered_cursor;
}

void cursor_restore(int pos) {
  // 0 stands for the position of the last cursor_save.
  if (pos == 0) pos = remembered_cursor;
  platform::bios_set_cursor((pos >> 8) & 0xFF, pos & 0xFF);
}

void cursor_shape(int start, int end) { platform::bios_set_cursor_shape(start, end); }

void cursor_normal() {
  // The mode is read afresh here: the characters of mode 7 are taller, so their bottom two lines
  // are 12 and 13.
  if (video_mode() == 7) {
    cursor_shape(12, 13);
  } else {
    cursor_shape(6, 7);
  }
}

// Bit 5 of the start line switches the cursor off.
void cursor_hide() { cursor_shape(0x20, 0); }

// --------------------------------------------------------- cells and strings
void cell_put(int ch, int attr) { cell_repeat(ch, attr, 1); }

void char_put(int ch, int attr) {
  int row = 0, col = 0;
  platform::bios_get_cursor(row, col);
  cell_put(ch, attr);
  // Steps right without wrapping to the next row; at column 80 on_screen fails and cell_repeat
  // writes nothing.
  platform::bios_set_cursor(row, col + 1);
}

void cell_repeat(int ch, int attr, int count) {
  mono_attr(attr);
  int row = 0, col = 0;
  platform::bios_get_cursor(row, col);
  if (!on_screen(row, col)) return;
  std::uint8_t* p = cell(row, col);
  std::uint8_t* const end = platform::video_memory() + SCREEN_BYTES;
  // Runs on through memory, so 5 cells from column 78 fill two there and three at the start of the
  // next row. The end test stops the run at the last cell, and the cursor stays where it was.
  for (; count > 0 && p < end; --count, p += 2) {
    p[0] = static_cast<std::uint8_t>(ch);
    p[1] = static_cast<std::uint8_t>(attr);
  }
}

void string_put(std::string_view str, int attr) {
  for (char c : str) char_put(static_cast<std::uint8_t>(c), attr);
}

void string_put_at(int row, int col, std::string_view str) {
  screen_goto(row, col);
  string_put(str, attr_text);
}

void screen_clear(int attr) {
  // 0 lines makes bios_scroll blank the whole area.
  bios_scroll(0, 0, SCREEN_ROWS - 1, SCREEN_COLS - 1, 0, 0, attr);
  screen_goto(0, 0);
}

void bios_scroll(int top, int left, int bottom, int right, int dir, int lines, int attr) {
  mono_attr(attr);
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, SCREEN_ROWS - 1);
  right = std::min(right, SCREEN_COLS - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  // 0 or more lines than the area has means all of it: no row is moved and the whole area is
  // blanked.
  if (lines <= 0 || lines > height) lines = height;
  const std::size_t bytes = static_cast<std::size_t>(right - left + 1) * 2;
  if (dir == 0) {
    // Goes from the top down so that a row is read before it is overwritten. Rows 2 to 6 by 2
    // lines: 4, 5 and 6 move to 2, 3 and 4, then 5 and 6 are blanked.
    for (int row = top; row + lines <= bottom; ++row) std::memmove(cell(row, left), cell(row + lines, left), bytes);
  } else {
    // Downwards the order is reversed for the same reason: 4, 3 and 2 move to 6, 5 and 4, and 2
    // and 3 are blanked.
    for (int row = bottom; row - lines >= top; --row) std::memmove(cell(row, left), cell(row - lines, left), bytes);
  }
  const int blank_from = dir == 0 ? bottom - lines + 1 : top;
  for (int row = blank_from; row < blank_from + lines; ++row) {
    for (int col = left; col <= right; ++col) {
      cell(row, col)[0] = ' ';
      cell(row, col)[1] = static_cast<std::uint8_t>(attr);
    }
  }
}

// -------------------------------------------------------------------- frames
FrameChars frame_chars(int style) {
  // Codes of the PC's line characters: 1 is single, 3 double, 2 double only across and 4 double
  // only down. Any other style besides 5 is itself the character for the whole frame.
  switch (style) {
    case 1: return {196, 179, 218, 191, 192, 217, 195, 180};
    case 2: return {205, 179, 213, 184, 212, 190, 198, 181};
    case 3: return {205, 186, 201, 187, 200, 188, 204, 185};
    case 4: return {196, 186, 214, 183, 211, 189, 199, 182};
    case 5: return {'-', '|', '+', '+', '+', '+', '+', '+'};
    default: {
      const auto c = static_cast<std::uint8_t>(style);
      return {c, c, c, c, c, c, c, c};
    }
  }
}

void box_draw(int top, int left, int bottom, int right, int style) {
  const FrameChars f = frame_chars(style);
  screen_goto(top, left);
  char_put(f.top_left, attr_frame);
  // The corners take two columns: from 10 to 20 there are 9 characters between them.
  for (int i = 0; i < right - left - 1; ++i) char_put(f.horizontal, attr_frame);
  char_put(f.top_right, attr_frame);
  for (int row = top + 1; row < bottom; ++row) {
    screen_goto(row, left);
    char_put(f.vertical, attr_frame);
    screen_goto(row, right);
    char_put(f.vertical, attr_frame);
  }
  screen_goto(bottom, left);
  char_put(f.bottom_left, attr_frame);
  for (int i = 0; i < right - left - 1; ++i) char_put(f.horizontal, attr_frame);
  // cell_put leaves the cursor on the corner instead of moving it past the right edge.
  cell_put(f.bottom_right, attr_frame);
}

void hline_draw(int row, int left, int right, int style) {
  const FrameChars f = frame_chars(style);
  screen_goto(row, left);
  // The tees sit on the columns of the box's sides, so a rule with the same left, right and style
  // joins the frame.
  char_put(f.left_tee, attr_frame);
  for (int i = 0; i < right - left - 1; ++i) char_put(f.horizontal, attr_frame);
  char_put(f.right_tee, attr_frame);
}

// ------------------------------------------------------------- screen memory
void rect_save(int top, int left, int bottom, int right, std::span<std::uint8_t> buffer) {
  // A buffer smaller than the rectangle needs is left unchanged, with no sign to the caller.
  rect_copy<false>(top, left, bottom, right, buffer);
}

void rect_restore(int top, int left, int bottom, int right, std::span<const std::uint8_t> buffer) {
  rect_copy<true>(top, left, bottom, right, buffer);
}

void screen_save() {
  // There is one buffer, so a second save replaces the first.
  whole_screen = std::make_unique<std::uint8_t[]>(SCREEN_BYTES);
  rect_save(0, 0, SCREEN_ROWS - 1, SCREEN_COLS - 1, {whole_screen.get(), SCREEN_BYTES});
}

void screen_restore() {
  if (!whole_screen) return;
  rect_restore(0, 0, SCREEN_ROWS - 1, SCREEN_COLS - 1, {whole_screen.get(), SCREEN_BYTES});
  // A saved screen can be restored once; further calls do nothing until the next screen_save.
  whole_screen.reset();
}

}  // namespace screen

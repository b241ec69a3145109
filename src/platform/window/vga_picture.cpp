#include "platform/window/vga_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/palette.h"
#include "platform/shown_colours.h"
#include "platform/text_font.h"

namespace platform::window {

bool cursor_lines(int start, int end, int& first, int& last) {
  if (start & 0x20) return false;
  start &= 0x1F;
  end &= 0x1F;
  if (end < 8) {
    first = start * 2 + 1;
    last = end * 2;
  } else {
    first = start;
    last = end;
  }
  last = std::min(last, TEXT_CELL_HEIGHT - 1);
  return first <= last;
}

namespace {

void render_cell(const TextScreen& screen, int cursor_first, int cursor_last, int row, int col, IndexImage& out) {
  const std::uint8_t ch = screen.video[row * 160 + col * 2];
  const std::uint8_t attr = screen.video[row * 160 + col * 2 + 1];
  const std::uint8_t bg = (attr >> 4) & 7;
  const std::uint8_t fg = (attr & 0x80) && !screen.blink_on ? bg : attr & 15;
  const Glyph<16>& glyph = FONT_8X16[ch];
  const bool ninth = repeats_ninth_column(ch);
  const bool has_cursor = row == screen.cursor.row && col == screen.cursor.col;
  std::uint8_t* cell = &out.pixels[static_cast<std::size_t>(row) * TEXT_CELL_HEIGHT * TEXT_WIDTH +
                                   static_cast<std::size_t>(col) * TEXT_CELL_WIDTH];
  for (int line = 0; line < TEXT_CELL_HEIGHT; ++line) {
    std::uint8_t* p = cell + line * TEXT_WIDTH;
    if (has_cursor && line >= cursor_first && line <= cursor_last) {
      // The cursor is drawn in the cell's foreground colour.
      std::memset(p, attr & 15, TEXT_CELL_WIDTH);
      continue;
    }
    const unsigned bits = glyph[static_cast<std::size_t>(line)];
    for (int x = 0; x < 8; ++x) p[x] = bits & (0x80u >> x) ? fg : bg;
    p[8] = ninth && (bits & 1) ? fg : bg;
  }
}

// The cursor's lines as shown now (none: first above last).
void shown_cursor_lines(const TextScreen& screen, int& first, int& last) {
  first = 0;
  last = -1;
  if (screen.cursor.visible && screen.cursor_on) cursor_lines(screen.cursor.start, screen.cursor.end, first, last);
}

void size_text_picture(IndexImage& out) {
  out.width = TEXT_WIDTH;
  out.height = TEXT_HEIGHT;
  out.pixels.resize(static_cast<std::size_t>(TEXT_WIDTH) * TEXT_HEIGHT);
}

}  // namespace

bool update_text_screen(const TextScreen& screen, ShownText& shown, IndexImage& out, int& first, int& last) {
  shown.cells.resize(TEXT_ROWS, TEXT_COLS);
  if (out.width != TEXT_WIDTH || out.height != TEXT_HEIGHT) shown.cells.invalidate();
  size_text_picture(out);
  int cursor_first = 0, cursor_last = -1, was_first = 0, was_last = -1;
  shown_cursor_lines(screen, cursor_first, cursor_last);
  TextScreen before = screen;
  before.cursor = shown.cursor;
  before.cursor_on = shown.cursor_on;
  shown_cursor_lines(before, was_first, was_last);
  const bool cursor_same = cursor_first == was_first && cursor_last == was_last &&
                           screen.cursor.row == shown.cursor.row && screen.cursor.col == shown.cursor.col;
  const bool blink_same = screen.blink_on == shown.blink_on;
  int first_row = TEXT_ROWS, last_row = -1;
  for (int row = 0; row < TEXT_ROWS; ++row) {
    for (int col = 0; col < TEXT_COLS; ++col) {
      const int at = row * 160 + col * 2;
      const bool is_cursor = (row == screen.cursor.row && col == screen.cursor.col) ||
                             (row == shown.cursor.row && col == shown.cursor.col);
      const auto cell = static_cast<std::uint16_t>(screen.video[at] | screen.video[at + 1] << 8);
      const bool changed = shown.cells.update(static_cast<std::size_t>(row * TEXT_COLS + col), cell);
      const bool redraw = changed || (!blink_same && (screen.video[at + 1] & 0x80)) || (!cursor_same && is_cursor);
      if (!redraw) continue;
      render_cell(screen, cursor_first, cursor_last, row, col, out);
      first_row = std::min(first_row, row);
      last_row = std::max(last_row, row);
    }
  }
  shown.cells.drawn();
  shown.cursor = screen.cursor;
  shown.blink_on = screen.blink_on;
  shown.cursor_on = screen.cursor_on;
  if (last_row < 0) return false;
  first = first_row * TEXT_CELL_HEIGHT;
  last = last_row * TEXT_CELL_HEIGHT + TEXT_CELL_HEIGHT - 1;
  return true;
}

bool has_blinking_cells(const std::uint8_t* video) {
  for (int i = 1; i < VIDEO_BYTES; i += 2)
    if (video[i] & 0x80) return true;
  return false;
}

void render_graphics_screen(const GraphicsScreen& screen, IndexImage& out) {
  out.width = screen.width;
  out.height = screen.height;
  shown_colours(screen, out.pixels);
}

Rect picture_rect(int drawable_width, int drawable_height, int source_width) {
  Rect r;
  // The widest 4:3 picture that fits.
  int w = std::min(drawable_width, drawable_height * 4 / 3);
  if (source_width > 0 && w >= source_width) w = w / source_width * source_width;
  // Never narrower than 640: below it the scaling drops pixel columns of
  // the letters (at 640 the text screen loses only the blank ninth column of
  // its cells). Where a window manager makes the window smaller than its
  // minimum anyway, the middle of the picture shows.
  r.w = std::max(w, MIN_PICTURE_WIDTH);
  r.h = std::max(r.w * 3 / 4, 1);
  r.x = (drawable_width - r.w) / 2;
  r.y = (drawable_height - r.h) / 2;
  return r;
}

std::uint32_t argb_of(int colour) {
  const Rgb& c = PC_PALETTE[static_cast<std::size_t>(colour & 15)];
  return 0xFF000000u | static_cast<std::uint32_t>(c[0]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 | c[2];
}

void scale_rows(const IndexImage& source, int first, int last, int w, int h, std::uint32_t* out, int pitch) {
  if (source.width <= 0 || source.height <= 0 || w <= 0 || h <= 0) return;
  std::uint32_t argb[16];
  for (int c = 0; c < 16; ++c) argb[c] = argb_of(c);
  std::vector<int> column(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) column[static_cast<std::size_t>(x)] = source_of(x, source.width, w);
  int built = -1;  // the source row the previous picture row shows
  const std::uint32_t* previous = nullptr;
  for (int y = 0; y < h; ++y) {
    const int sy = source_of(y, source.height, h);
    if (sy < first) continue;
    if (sy > last) break;
    std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
    if (sy == built) {
      std::memcpy(row, previous, static_cast<std::size_t>(w) * sizeof *row);
    } else {
      const std::uint8_t* src = &source.pixels[static_cast<std::size_t>(sy) * source.width];
      for (int x = 0; x < w; ++x) row[x] = argb[src[column[static_cast<std::size_t>(x)]] & 15];
      built = sy;
    }
    previous = row;
  }
}

bool changed_rows(const IndexImage& a, const IndexImage& b, int& first, int& last) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) {
    first = 0;
    last = std::max(a.height, b.height) - 1;
    return true;
  }
  const auto w = static_cast<std::size_t>(a.width);
  first = -1;
  for (int y = 0; y < a.height; ++y) {
    if (std::memcmp(&a.pixels[y * w], &b.pixels[y * w], w) != 0) {
      if (first < 0) first = y;
      last = y;
    }
  }
  return first >= 0;
}

}  // namespace platform::window

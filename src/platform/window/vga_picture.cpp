/*
 * Draws the text or graphics screen into an image of colour indices, works out which rectangles of
 * it changed, and scales those into 32-bit pixels. Text is compared cell by cell with what
 * ShownText remembers, and the cells that differ are redrawn in place; a graphics screen is
 * rendered whole and then compared with an earlier image. Both ways give rectangles in source
 * pixels, which picture_area turns into pixels of the scaled picture for scale_area to fill.
 * Nothing is kept here between calls: a ShownText and its image belong together, since cells that
 * compare equal are left as the image has them.
 */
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
  // The masked end can be as high as 31, so it is cut to the cell; a start below the cell's last
  // line, or below the end, then leaves first above last and no cursor.
  last = std::min(last, TEXT_CELL_HEIGHT - 1);
  return first <= last;
}

namespace {

void render_cell(const TextScreen& screen, int cursor_first, int cursor_last, int row, int col, IndexImage& out) {
  const std::uint8_t ch = screen.video[row * 160 + col * 2];
  const std::uint8_t attr = screen.video[row * 160 + col * 2 + 1];
  const std::uint8_t bg = (attr >> 4) & 7;
  // Bit 7 is the blink flag, so the background has three bits only. Attribute 0x9F is colour 15 on
  // 1, and in the off phase 1 on 1.
  const std::uint8_t fg = (attr & 0x80) && !screen.blink_on ? bg : attr & 15;
  const Glyph<16>& glyph = FONT_8X16[ch];
  const bool ninth = repeats_ninth_column(ch);
  const bool has_cursor = row == screen.cursor.row && col == screen.cursor.col;
  std::uint8_t* cell = &out.pixels[static_cast<std::size_t>(row) * TEXT_CELL_HEIGHT * TEXT_WIDTH +
                                   static_cast<std::size_t>(col) * TEXT_CELL_WIDTH];
  for (int line = 0; line < TEXT_CELL_HEIGHT; ++line) {
    std::uint8_t* p = cell + line * TEXT_WIDTH;
    // The cursor takes attr & 15 and not fg, or it would vanish with a blinking character in the
    // off phase.
    if (has_cursor && line >= cursor_first && line <= cursor_last) {
      // The cursor is drawn in the cell's foreground colour.
      std::memset(p, attr & 15, TEXT_CELL_WIDTH);
      continue;
    }
    const unsigned bits = glyph[static_cast<std::size_t>(line)];
    for (int x = 0; x < 8; ++x) p[x] = bits & (0x80u >> x) ? fg : bg;
    // The font has 8 columns for a 9-pixel cell: the last one is repeated where neighbouring
    // characters are to join, otherwise the ninth is background.
    p[8] = ninth && (bits & 1) ? fg : bg;
  }
}

// The cursor's lines as shown now (none: first above last).
void shown_cursor_lines(const TextScreen& screen, int& first, int& last) {
  // An empty range stands for a hidden cursor, so the result of cursor_lines can be ignored: it
  // leaves these values alone or sets its own first and last.
  first = 0;
  last = -1;
  if (screen.cursor.visible && screen.cursor_on) cursor_lines(screen.cursor.start, screen.cursor.end, first, last);
}

// Adds the pixels x0..x1 of the rows y..y+h-1 to what changed: to the last
// rectangle where it ends just above them, as a rectangle of their own otherwise.
void add_change(std::vector<Rect>& changed, int y, int h, int x0, int x1) {
  const Rect rows{x0, y, x1 - x0 + 1, h};
  // Only the last rectangle is looked at, so callers must add rows from top to bottom. The union
  // may take in pixels that did not change.
  if (!changed.empty() && changed.back().y + changed.back().h == y)
    changed.back() = united(changed.back(), rows);
  else
    changed.push_back(rows);
}

void size_text_picture(IndexImage& out) {
  out.width = TEXT_WIDTH;
  out.height = TEXT_HEIGHT;
  out.pixels.resize(static_cast<std::size_t>(TEXT_WIDTH) * TEXT_HEIGHT);
}

}  // namespace

// An empty rectangle is not ignored: its x and y still stretch the result.
Rect united(const Rect& a, const Rect& b) {
  const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, right - x, bottom - y};
}

bool update_text_screen(const TextScreen& screen, ShownText& shown, IndexImage& out, std::vector<Rect>& changed) {
  changed.clear();
  shown.cells.resize(TEXT_ROWS, TEXT_COLS);
  // Must come before the picture is resized, which would hide that its old pixels are of no use.
  if (out.width != TEXT_WIDTH || out.height != TEXT_HEIGHT) shown.cells.invalidate();
  size_text_picture(out);
  int cursor_first = 0, cursor_last = -1, was_first = 0, was_last = -1;
  shown_cursor_lines(screen, cursor_first, cursor_last);
  // The old cursor goes through the same calculation as the new one, so a move, a new shape and a
  // blink all show up as different lines or a different place.
  TextScreen before = screen;
  before.cursor = shown.cursor;
  before.cursor_on = shown.cursor_on;
  shown_cursor_lines(before, was_first, was_last);
  const bool cursor_same = cursor_first == was_first && cursor_last == was_last &&
                           screen.cursor.row == shown.cursor.row && screen.cursor.col == shown.cursor.col;
  const bool blink_same = screen.blink_on == shown.blink_on;
  for (int row = 0; row < TEXT_ROWS; ++row) {
    int first_col = TEXT_COLS, last_col = -1;
    for (int col = 0; col < TEXT_COLS; ++col) {
      const int at = row * 160 + col * 2;
      // Both the cell the cursor left and the one it is in now, so that the old cursor is wiped.
      const bool is_cursor = (row == screen.cursor.row && col == screen.cursor.col) ||
                             (row == shown.cursor.row && col == shown.cursor.col);
      const auto cell = static_cast<std::uint16_t>(screen.video[at] | screen.video[at + 1] << 8);
      // Called for each cell ahead of the other conditions, so that none of them can skip the
      // comparison.
      const bool differs = shown.cells.update(static_cast<std::size_t>(row * TEXT_COLS + col), cell);
      const bool redraw = differs || (!blink_same && (screen.video[at + 1] & 0x80)) || (!cursor_same && is_cursor);
      if (!redraw) continue;
      render_cell(screen, cursor_first, cursor_last, row, col, out);
      first_col = std::min(first_col, col);
      last_col = col;
    }
    // One rectangle a row of cells, from the first drawn to the last: columns 2 and 5 give pixels
    // 18 to 53, the cells between included.
    if (last_col >= 0)
      add_change(changed, row * TEXT_CELL_HEIGHT, TEXT_CELL_HEIGHT, first_col * TEXT_CELL_WIDTH,
                 last_col * TEXT_CELL_WIDTH + TEXT_CELL_WIDTH - 1);
  }
  shown.cells.drawn();
  // Stored only after the loop, which still needs the old cursor and phases.
  shown.cursor = screen.cursor;
  shown.blink_on = screen.blink_on;
  shown.cursor_on = screen.cursor_on;
  return !changed.empty();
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
  // In 1920x1080 the widest 4:3 picture is 1440; a 640-pixel source brings it down to 1280x960, at
  // 320, 60.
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

// Rounds up where source_of rounds down, so areas that touch in the source touch in the picture,
// without gap or overlap. From 720 to 640 pixels, source column 8 starts and ends at 8: it is not
// shown, and its area is empty.
Rect picture_area(const Rect& area, int source_width, int source_height, int w, int h) {
  // The first picture pixel whose source pixel is at or past s.
  const auto first_showing = [](long long s, int source_size, int picture_size) {
    return static_cast<int>((s * picture_size + source_size - 1) / source_size);
  };
  if (source_width <= 0 || source_height <= 0) return {};
  const int x0 = first_showing(area.x, source_width, w), x1 = first_showing(area.x + area.w, source_width, w);
  const int y0 = first_showing(area.y, source_height, h), y1 = first_showing(area.y + area.h, source_height, h);
  return {x0, y0, x1 - x0, y1 - y0};
}

void scale_area(const IndexImage& source, int w, int h, const Rect& area, const std::array<std::uint32_t, 16>& palette,
                std::uint32_t* out, int pitch) {
  if (source.width <= 0 || source.height <= 0 || w <= 0 || h <= 0 || area.w <= 0 || area.h <= 0) return;
  std::vector<int> column(static_cast<std::size_t>(area.w));
  // The columns are the same for each row, so the division is done once for each.
  for (int x = 0; x < area.w; ++x) column[static_cast<std::size_t>(x)] = source_of(area.x + x, source.width, w);
  int built = -1;  // the source row the previous picture row shows
  const std::uint32_t* previous = nullptr;
  for (int y = 0; y < area.h; ++y) {
    const int sy = source_of(area.y + y, source.height, h);
    std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
    // An enlarged picture shows a source row several times in succession; the repeats are copied
    // from the row above. No source row is -1, so the first is always built.
    if (sy == built) {
      std::memcpy(row, previous, static_cast<std::size_t>(area.w) * sizeof *row);
    } else {
      const std::uint8_t* src = &source.pixels[static_cast<std::size_t>(sy) * source.width];
      for (int x = 0; x < area.w; ++x) row[x] = palette[src[column[static_cast<std::size_t>(x)]] & 15];
      built = sy;
    }
    previous = row;
  }
}

bool changed_areas(const IndexImage& now, const IndexImage& before, std::vector<Rect>& changed) {
  changed.clear();
  if (now.width != before.width || now.height != before.height || now.pixels.size() != before.pixels.size()) {
    if (now.width > 0 && now.height > 0) changed.push_back({0, 0, now.width, now.height});
    return !changed.empty();
  }
  const auto w = static_cast<std::size_t>(now.width);
  for (int y = 0; y < now.height; ++y) {
    const std::uint8_t* a = &now.pixels[y * w];
    const std::uint8_t* b = &before.pixels[y * w];
    if (std::memcmp(a, b, w) == 0) continue;
    // The scans have no bounds check: they stop because memcmp has just found a difference in this
    // row.
    int x0 = 0, x1 = now.width - 1;
    while (a[x0] == b[x0]) ++x0;
    while (a[x1] == b[x1]) --x1;
    add_change(changed, y, 1, x0, x1);
  }
  return !changed.empty();
}

}  // namespace platform::window

/*
 * Keeps overlapping text windows as a doubly linked stack inside a fixed table, the top one
 * standing in full on the screen. Each window owns one cell buffer, and swapping that buffer with
 * the screen either lifts the window off or lays it back. To reach a window further down, those
 * above it are lifted from the top, the change is made, and they are laid back from the bottom up.
 * Drawing operations raise their window first, so they can write straight to the screen. The saved
 * cells stay right only while this order is kept.
 */
#include "screen/windows.h"

#include <algorithm>
#include <new>
#include <vector>

#include "screen/state_reset.h"
#include "screen/video.h"

namespace screen {

int active_window = -1;

namespace {

// A slot's index is the window's handle; the stacking order is in below and above, not in the
// index.
std::array<TextWindow, WINDOW_MAX> table;
int open_count = 0;

// The cells a shadow covers, kept to give them back.
struct Shadow {
  bool on = false;
  std::vector<std::uint8_t> right_strip, bottom_strip;
};
std::array<Shadow, WINDOW_MAX> shadows;

std::array<std::uint8_t, SCREEN_BYTES> scratch;  // the exchange's temporary copy

bool is_open(int w) { return w >= 0 && w < WINDOW_MAX && table[w].in_use; }

std::size_t window_bytes(const TextWindow& t) { return rect_bytes(t.top, t.left, t.bottom, t.right); }

// Swaps the cells on screen under v with v's saved cells.
void exchange(int v) {
  TextWindow& t = table[v];
  const std::size_t n = window_bytes(t);
  // The screen must be read before the restore overwrites it. A second swap undoes the first.
  rect_save(t.top, t.left, t.bottom, t.right, {scratch.data(), n});
  rect_restore(t.top, t.left, t.bottom, t.right, {t.saved.get(), n});
  std::copy_n(scratch.data(), n, t.saved.get());
}

// Takes w out of the middle of the stack (w is not the top).
void unlink_inner(int w) {
  // As w is not the top, above is a real slot and needs no -1 test. w's own links are left for the
  // caller to reset.
  const TextWindow& t = table[w];
  if (t.below != -1) table[t.below].above = t.above;
  table[t.above].below = t.below;
}

// Exchanges every window from v upwards to the top.
void relay_from(int v) {
  // Bottom up, because each window must save the cells as they stand with the lower ones already
  // in place.
  for (; v != -1; v = table[v].above) exchange(v);
}

// Exchanges every window from the top down to, but not including, w.
void peel_to(int w) {
  // Top down, because a window's saved cells fit the screen only while nothing lies over it.
  for (int v = active_window; v != w && v != -1; v = table[v].below) exchange(v);
}

// The strips of w's shadow: right of it and under it.
struct Strip {
  int top, left, bottom, right;
};
// For a window with rows 5-10 and columns 10-30 this is rows 6-11, columns 31-32, and the bottom
// strip is row 11, columns 12-30: they meet at the corner without overlapping.
Strip right_strip(const TextWindow& t) { return {t.top + 1, t.right + 1, t.bottom + 1, t.right + 2}; }
Strip bottom_strip(const TextWindow& t) { return {t.bottom + 1, t.left + 2, t.bottom + 1, t.right}; }

// Saves the cells of a strip into keep and writes them back in light grey on black.
void shade(const Strip& s, std::vector<std::uint8_t>& keep) {
  keep.assign(rect_bytes(s.top, s.left, s.bottom, s.right), 0);
  rect_save(s.top, s.left, s.bottom, s.right, keep);
  std::vector<std::uint8_t> grey = keep;
  // Odd bytes are the attributes, so the characters under the shadow stay readable.
  for (std::size_t i = 1; i < grey.size(); i += 2) grey[i] = 7;
  rect_restore(s.top, s.left, s.bottom, s.right, grey);
}

// Writes text on a border row of w, kept within the window's rectangle.
void border_text(int w, int row, std::string_view text, int align) {
  if (window_raise(w) < 0) return;
  const TextWindow& t = table[w];
  if (!t.framed) return;
  text = text.substr(0, static_cast<std::size_t>(t.right - t.left + 1));
  const int len = static_cast<int>(text.size());
  // last_col + 3 is the full width of a framed window. Columns 10-29 and 6 characters: (17 + 3 -
  // 6) / 2 = 7, so the text starts at column 17 with 7 cells free on either side.
  int col = align == 2 ? t.right - len - 2 : align == 1 ? t.left + 2 : t.left + (window_last_col(w) + 3 - len) / 2;
  // The cut to the window's width above keeps the upper bound from falling below t.left, which
  // clamp requires.
  col = std::clamp(col, t.left, t.right - len + 1);
  screen_goto(row, col);
  string_put(text, t.frame_attr);
  screen_goto(30, 0);  // parked off the screen until the next positioning
}

}  // namespace

namespace detail {
// Assigning fresh slots also frees the saved cells; the screen itself is left as it is.
void windows_state_reset() {
  for (TextWindow& t : table) t = TextWindow{};
  for (Shadow& s : shadows) s = Shadow{};
  open_count = 0;
  active_window = -1;
}
}  // namespace detail

int window_count() { return open_count; }

const TextWindow* window_get(int w) { return is_open(w) ? &table[w] : nullptr; }

int window_open(int top, int left, int bottom, int right, int style) {
  mono_attr(attr_text);
  mono_attr(attr_frame);
  if (open_count >= WINDOW_MAX || bottom < top || right < left) return -1;
  if (open_count == 0) {
    for (TextWindow& t : table) t.in_use = 0;
  }
  // The open_count test above guarantees a free slot, so the search ends inside the table.
  int w = 0;
  while (table[w].in_use) ++w;
  auto saved = std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[rect_bytes(top, left, bottom, right)]());
  if (!saved) return -1;

  TextWindow& t = table[w];
  t.top = top;
  t.bottom = bottom;
  t.left = left;
  t.right = right;
  t.framed = style != 0 ? 1 : 0;
  t.cursor_row = t.cursor_col = 0;
  t.scroll_top = 0;
  // Relative to the inside: a framed window on rows 5-10 gets 10 - 5 - 2 = 3, four rows numbered 0
  // to 3.
  t.scroll_bottom = bottom - top - 2 * t.framed;
  t.style = style;
  t.attr = attr_text;
  t.frame_attr = attr_frame;
  t.below = active_window;
  t.above = -1;
  t.in_use = 1;
  t.saved = std::move(saved);
  shadows[w] = Shadow{};

  if (active_window != -1) table[active_window].above = w;
  ++open_count;
  active_window = w;

  display_off();
  // The covered cells must be saved before the blanking below destroys them.
  rect_save(top, left, bottom, right, {t.saved.get(), window_bytes(t)});
  display_on();
  bios_scroll(top, left, bottom, right, 0, 0, t.attr);
  if (t.framed) box_draw(top, left, bottom, right, style);
  window_goto(w, 0, 0);
  return w;
}

int window_open_shadowed(int top, int left, int bottom, int right, int style) {
  const int w = window_open(top, left, bottom, right, style);
  if (w < 0) return -1;
  const TextWindow& t = table[w];
  Shadow& s = shadows[w];
  shade(right_strip(t), s.right_strip);
  shade(bottom_strip(t), s.bottom_strip);
  s.on = true;
  return w;
}

int window_close(int w) {
  if (open_count == 0 || !is_open(w)) return -1;
  display_off();
  // With everything above w lifted off, w's saved cells can go straight back to the screen.
  peel_to(w);
  TextWindow& t = table[w];
  rect_restore(t.top, t.left, t.bottom, t.right, {t.saved.get(), window_bytes(t)});
  const int former_above = t.above;
  if (w == active_window) {
    active_window = t.below;
    if (active_window != -1) table[active_window].above = -1;
  } else {
    unlink_inner(w);
  }
  --open_count;
  t.in_use = 0;
  t.saved.reset();
  shadows[w] = Shadow{};
  // Each window above saves afresh what is now under it, without w. When w was the top,
  // former_above is -1 and nothing is laid back.
  relay_from(former_above);
  display_on();
  if (active_window != -1) {
    window_goto(active_window, table[active_window].cursor_row, table[active_window].cursor_col);
  } else {
    screen_goto(0, 0);
  }
  return 0;
}

int window_close_shadowed(int w) {
  if (!is_open(w)) return -1;
  Shadow& s = shadows[w];
  if (s.on) {
    const TextWindow& t = table[w];
    const Strip r = right_strip(t), b = bottom_strip(t);
    // The strips lie outside w's rectangle, so window_close would not give them back; it also
    // drops the shadow record, so this must come first.
    rect_restore(r.top, r.left, r.bottom, r.right, s.right_strip);
    rect_restore(b.top, b.left, b.bottom, b.right, s.bottom_strip);
    s = Shadow{};
  }
  return window_close(w);
}

int window_raise(int w) {
  if (open_count == 0 || !is_open(w)) return -1;
  if (open_count == 1 || w == active_window) return 1;
  display_off();
  const int old_top = active_window;
  // Stack A, B, C from the bottom, raising A: C, B and A come off, B and C go back, and A is laid
  // last, saving the cells it now covers.
  peel_to(w);
  exchange(w);
  const int former_above = table[w].above;
  unlink_inner(w);
  relay_from(former_above);
  exchange(w);
  display_on();
  // Linked only now: relay_from had to stop at the old top's above of -1.
  table[old_top].above = w;
  table[w].below = old_top;
  table[w].above = -1;
  // Must be set before window_goto, which calls window_raise again and then returns at once for
  // the active window.
  active_window = w;
  window_goto(w, table[w].cursor_row, table[w].cursor_col);
  return 1;
}

void window_goto(int w, int row, int col) {
  if (window_raise(w) < 0) return;
  TextWindow& t = table[w];
  int srow = t.top + t.framed + row;
  // Framed, top 5, bottom 10, row 9: screen row 15 is too low, so it becomes 9 and cursor_row is
  // stored as 3.
  if (srow >= t.bottom) srow = t.bottom - t.framed;
  int scol = t.left + t.framed + col;
  if (scol >= t.right) scol = t.right - t.framed;
  screen_goto(srow, scol);
  t.cursor_row = srow - t.top - t.framed;
  t.cursor_col = scol - t.left - t.framed;
}

int window_puts(int w, std::string_view text) {
  if (!is_open(w)) return -1;
  const int keep_attr = attr_text;
  TextWindow& t = table[w];
  attr_text = t.attr;
  window_goto(w, t.cursor_row, t.cursor_col);
  const int last_col = window_last_col(w);
  int row = t.cursor_row, col = t.cursor_col;
  auto new_line = [&] {
    col = 0;
    // On the region's last row the text moves up instead, and row stays where it is.
    if (row == t.scroll_bottom) {
      window_scroll(w, 0, 1);
    } else {
      ++row;
    }
  };
  for (char ch : text) {
    switch (ch) {
      case '\t':
        // A tab adds 8 columns. With last_col 19, column 11 goes to 19, but column 12 goes to
        // column 0 of the same row.
        col = col <= last_col - 8 ? col + 8 : 0;
        break;
      case '\r':
        col = 0;
        break;
      case '\n':
        new_line();
        break;
      case '\f':
        window_clear(w);
        // window_clear moved the window's cursor, so the local copies must follow it.
        row = t.cursor_row;
        col = t.cursor_col;
        break;
      default:
        // The cast keeps codes from 128 up positive where char is signed.
        char_put(static_cast<std::uint8_t>(ch), t.attr);
        if (col < last_col) {
          ++col;
        } else {
          new_line();
        }
    }
    // char_put only steps the hardware cursor right, so wraps and control characters need it
    // placed again.
    window_goto(w, row, col);
  }
  window_goto(w, row, col);
  attr_text = keep_attr;
  return 0;
}

int window_print_at(int w, int row, int col, std::string_view text) {
  // Stores the position that window_puts then starts from; for a handle that is not open it does
  // nothing and window_puts returns -1.
  window_goto(w, row, col);
  return window_puts(w, text);
}

void window_clear(int w) {
  if (!is_open(w)) return;
  window_scroll(w, 0, 0);
  window_goto(w, table[w].scroll_top, 0);
}

void window_scroll(int w, int dir, int lines) {
  if (window_raise(w) < 0) return;
  const TextWindow& t = table[w];
  bios_scroll(t.top + t.framed + t.scroll_top, t.left + t.framed, t.top + t.framed + t.scroll_bottom,
              t.right - t.framed, dir, lines, t.attr);
}

void window_title(int w, std::string_view text, int align) {
  // Tested here because table[w] is read before border_text can check the handle.
  if (is_open(w)) border_text(w, table[w].top, text, align);
}

void window_caption(int w, std::string_view text, int align) {
  if (is_open(w)) border_text(w, table[w].bottom, text, align);
}

int window_last_row(int w) {
  if (!is_open(w)) return -1;
  const TextWindow& t = table[w];
  return t.bottom - t.top - 2 * t.framed;
}

int window_last_col(int w) {
  if (!is_open(w)) return -1;
  const TextWindow& t = table[w];
  return t.right - t.left - 2 * t.framed;
}

void window_rule(int w, int row) {
  if (window_raise(w) < 0) return;
  const TextWindow& t = table[w];
  const int keep = attr_frame;
  // hline_draw takes its colour from attr_frame, so the window's own is lent to it and the
  // caller's put back.
  attr_frame = t.frame_attr;
  hline_draw(t.top + t.framed + row, t.left, t.right, t.style);
  attr_frame = keep;
}

int window_reframe(int w, int style) {
  if (window_raise(w) < 0) return -1;
  TextWindow& t = table[w];
  if (!t.framed) return -1;
  // Kept so that a later window_rule draws tees that match the new frame.
  t.style = style;
  const int keep = attr_frame;
  attr_frame = t.frame_attr;
  box_draw(t.top, t.left, t.bottom, t.right, style);
  attr_frame = keep;
  return 1;
}

}  // namespace screen

// Overlapping framed windows on the text screen. Each remembers the cells it
// covers; the open windows form a stack and any of them can be raised or
// closed, the toolkit exchanging screen and saved cells window by window.
// Handles are 0 .. WINDOW_MAX-1; -1 means none or failure. Positions given
// to a window are relative to its inside (0, 0 = first cell inside the frame).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace screen {

constexpr int WINDOW_MAX = 25;

// One slot of the window table.
struct TextWindow {
  int top = 0, bottom = 0, left = 0, right = 0;  // screen rectangle, frame included
  int cursor_row = 0, cursor_col = 0;            // the window's cursor, relative
  int scroll_top = 0, scroll_bottom = 0;         // scroll region, relative rows
  int style = 0;                                 // frame style, 0 unframed
  int attr = 7, frame_attr = 7;                  // text and frame attributes
  int below = -1, above = -1;                    // stack neighbours, -1 none
  int in_use = 0;
  int framed = 0;                                // 1 with a frame (its width in cells)
  // The covered cells while on screen; the window's own image while peeled off.
  std::unique_ptr<std::uint8_t[]> saved;
};

// The window on top, -1 when none is open.
extern int active_window;
// How many windows are open.
int window_count();
// The slot of handle w (read only); nullptr unless w is an open window.
const TextWindow* window_get(int w);

// Opens a window in attr_text with a frame in attr_frame (style 0: none); -1 when full.
int window_open(int top, int left, int bottom, int right, int style);
// window_open plus a light grey shadow two columns right and one row below.
int window_open_shadowed(int top, int left, int bottom, int right, int style);
// Gives back the cells under w; 0, or -1 when w is not an open window.
int window_close(int w);
// Removes w's shadow, then closes it.
int window_close_shadowed(int w);
// Brings w to the top; 1, or -1 when w is not an open window.
int window_raise(int w);

// Every operation below raises its window first.
// Moves w's cursor (clamped to the last inside row and column) and the hardware cursor.
void window_goto(int w, int row, int col);
// Writes text at w's cursor in w's attribute: tab, CR, LF and FF act, the
// region scrolls at its end. 0, or -1 when w is not an open window.
int window_puts(int w, std::string_view text);
// window_goto, then window_puts.
int window_print_at(int w, int row, int col, std::string_view text);
// Blanks the scroll region, cursor to its first row.
void window_clear(int w);
// Scrolls the scroll region (dir 0 up, 1 down); 0 lines blanks it.
void window_scroll(int w, int dir, int lines);
// Text on the top / bottom border of a framed window; align 0 centred, 1 left, 2 right.
void window_title(int w, std::string_view text, int align);
void window_caption(int w, std::string_view text, int align);
// The highest inside row / column index (-1 for a handle that is not open).
int window_last_row(int w);
int window_last_col(int w);
// A separator across w at inside row row, its tees over the frame's sides.
void window_rule(int w, int row);
// Redraws w's frame in another style; 1, or -1 when w has no frame.
int window_reframe(int w, int style);

}  // namespace screen

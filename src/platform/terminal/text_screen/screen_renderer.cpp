/*
 * Turns a frame of video memory into the escape sequences that bring the terminal up to date,
 * appended to a string for the caller to send. Cells are compared with the record in shown_ and
 * only differing ones are written, while pen_, at_row_, at_col_ and the cursor fields track the
 * state the terminal will have once those bytes arrive. The bytes must therefore reach it complete
 * and in order, and after anything else draws there, invalidate() has to come before the next
 * render().
 */
#include "platform/terminal/text_screen/screen_renderer.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/escape/escape_writer.h"

namespace platform::terminal {
namespace {

// Glyphs of the control codes are drawn double width or as pictures by some
// terminals: the cursor is placed afresh after them.
bool uncertain_width(std::uint8_t ch) { return (ch >= 1 && ch < 0x20) || ch == 0x7F; }

}  // namespace

TextOrigin text_screen_origin(int rows, int cols) {
  // On 30 rows by 100 columns this gives row 2, column 10; a terminal smaller than the screen gets
  // 0 instead of a negative offset.
  return {std::max(0, (rows - TEXT_ROWS) / 2), std::max(0, (cols - TEXT_COLS) / 2)};
}

ScreenRenderer::ScreenRenderer(ColourDepth depth) : depth_(depth) { set_depth(depth); }

void ScreenRenderer::set_depth(ColourDepth depth) {
  depth_ = depth;
  // All 256 sequences are built ahead, so set_pen() only appends one.
  for (int a = 0; a < 256; ++a) sgr_[a] = attribute_sgr(static_cast<std::uint8_t>(a), depth);
  invalidate();
}

// No real attribute, position or size equals -1, so each later comparison fails and the state is
// sent again.
void ScreenRenderer::invalidate() {
  shown_.invalidate();
  pen_ = -1;
  at_row_ = at_col_ = -1;
  cursor_on_ = -1;
  cursor_style_ = -1;
  small_rows_ = small_cols_ = -1;
}

void ScreenRenderer::move_to(int row, int col, std::string& out) {
  if (row == at_row_ && col == at_col_) return;
  // A move to the right within a row is relative and needs no origin; any other move is absolute
  // and must add origin_.
  if (row == at_row_ && at_col_ >= 0 && col > at_col_) {
    append_move_right(col - at_col_, out);
  } else {
    append_move_to(origin_.row + row, origin_.col + col, out);
  }
  at_row_ = row;
  at_col_ = col;
}

void ScreenRenderer::set_pen(std::uint8_t attr, std::string& out) {
  if (pen_ == attr) return;
  out += sgr_[attr];
  pen_ = attr;
}

void ScreenRenderer::show_too_small(int rows, int cols, std::string& out) {
  if (rows == small_rows_ && cols == small_cols_) return;
  invalidate();
  // Stored after invalidate(), which resets both; they keep the message from being written again
  // at the same size.
  small_rows_ = rows;
  small_cols_ = cols;
  std::ostringstream text;
  text << "Quillfin needs a terminal of at least " << TEXT_COLS << " x " << TEXT_ROWS
       << " characters; this one has " << cols << " x " << rows << ". Please make it larger, or press "
       << SIZE_MESSAGE_QUIT_KEY << " to quit.";
  // Word-wrapped to the width there is, centred on the rows there are.
  std::vector<std::string> lines;
  std::istringstream words(text.str());
  std::string word, line;
  while (words >> word) {
    // The 1 is the joining space: at 20 columns, "Quillfin needs a" (16) plus "terminal" (8) makes
    // 25, so a new line starts.
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > cols) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    // A word wider than the terminal is cut to its width.
    line += word.substr(0, static_cast<std::size_t>(std::max(cols, 1)));
  }
  if (!line.empty()) lines.push_back(line);
  append_cursor_shown(false, out);
  append_default_colours(out);
  append_clear_screen(out);
  cursor_on_ = 0;
  pen_ = -1;
  int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (int i = 0; i < static_cast<int>(lines.size()) && top + i < rows; ++i) {
    int left = std::max(0, (cols - static_cast<int>(lines[i].size())) / 2);
    append_move_to(top + i, left, out);
    out += lines[i];
  }
  at_row_ = at_col_ = -1;
}

void ScreenRenderer::render(const std::uint8_t* video, const CursorState& cursor, int rows, int cols,
                            std::string& out) {
  if (rows < TEXT_ROWS || cols < TEXT_COLS) {
    show_too_small(rows, cols, out);
    return;
  }
  if (small_rows_ >= 0) invalidate();  // back from the message: draw it all
  const TextOrigin origin = text_screen_origin(rows, cols);
  // A new origin shifts every cell, so the old picture must be cleared, and origin_ set before any
  // move_to().
  if (origin.row != origin_.row || origin.col != origin_.col) {
    invalidate();
    origin_ = origin;
  }

  // The caller's string may already hold bytes, so growth from here tells whether this frame drew
  // anything.
  const std::size_t start = out.size();
  shown_.resize(TEXT_ROWS, TEXT_COLS);
  const bool full = !shown_.valid();
  if (full) {
    append_default_colours(out);
    append_clear_screen(out);
    pen_ = -1;
    at_row_ = at_col_ = -1;
  }
  for (int r = 0; r < TEXT_ROWS; ++r) {
    for (int c = 0; c < TEXT_COLS; ++c) {
      const int i = r * TEXT_COLS + c;
      const std::uint8_t ch = video[i * 2], attr = video[i * 2 + 1];
      const std::uint16_t cell = static_cast<std::uint16_t>(ch | attr << 8);
      if (!shown_.update(static_cast<std::size_t>(i), cell)) continue;
      // A short stretch of unchanged plain cells in the current colours is
      // cheaper to write again than to jump over.
      if (at_row_ == r && at_col_ >= 0 && at_col_ < c && c - at_col_ <= 3) {
        // With the cursor at column 11 and the change at 14, columns 11 to 13 qualify if they need
        // no colour change and are printable ASCII, which is the same single byte in UTF-8.
        bool rewrite = true;
        for (int k = at_col_; k < c && rewrite; ++k) {
          const std::uint8_t kc = video[(r * TEXT_COLS + k) * 2], ka = video[(r * TEXT_COLS + k) * 2 + 1];
          rewrite = ka == pen_ && kc >= 0x20 && kc < 0x7F;
        }
        if (rewrite) {
          for (int k = at_col_; k < c; ++k) out += static_cast<char>(video[(r * TEXT_COLS + k) * 2]);
          at_col_ = c;
        }
      }
      if (cursor_on_ != 0) {
        // Hide the cursor while cells change under it.
        append_cursor_shown(false, out);
        cursor_on_ = 0;
      }
      move_to(r, c, out);
      set_pen(attr, out);
      out += cp437_utf8(ch);
      // Auto-wrap is off, so after the last column the cursor stays put.
      if (c == TEXT_COLS - 1 || uncertain_width(ch)) at_row_ = at_col_ = -1;
      else ++at_col_;
    }
  }
  shown_.drawn();
  const bool changed = out.size() != start;

  // A position outside the 80x25 cells, such as row 25, counts as hidden.
  const bool want_on = cursor.visible && cursor.row >= 0 && cursor.row < TEXT_ROWS && cursor.col >= 0 &&
                       cursor.col < TEXT_COLS;
  if (want_on) {
    // A thin cursor is an underline, a tall one a block; both blink, as on the PC.
    const int style = cursor.end - cursor.start >= 3 ? 1 : 3;
    if (changed || cursor_on_ != 1 || at_row_ != cursor.row || at_col_ != cursor.col) {
      move_to(cursor.row, cursor.col, out);
    }
    if (style != cursor_style_) {
      append_cursor_style(style, out);
      cursor_style_ = style;
    }
    if (cursor_on_ != 1) {
      append_cursor_shown(true, out);
      cursor_on_ = 1;
    }
  } else if (cursor_on_ != 0) {
    append_cursor_shown(false, out);
    cursor_on_ = 0;
  }
}

}  // namespace platform::terminal

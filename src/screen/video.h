// The text screen of the PC: attributes, the hardware cursor, cells and
// strings, frames, and copies of screen rectangles to and from memory.
// Rectangles are inclusive (top, left, bottom, right) on the 80x25 screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace screen {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_BYTES = SCREEN_ROWS * SCREEN_COLS * 2;  // 4000

// The current text and frame attributes (low nibble foreground, bits 4-6
// background, bit 7 blink); windows copy them when they open. Both start at 7.
extern int attr_text;
extern int attr_frame;

// -1 returns attr_text; otherwise sets both current attributes (mono-mapped), returns it.
int text_attr(int attr);
// Sets attr_text and attr_frame, each mono-mapped.
void text_colors(int text, int frame);
// On a monochrome display rewrites attr to reverse video or light grey; else nothing.
void mono_attr(int& attr);

// The BIOS video mode (3 colour, 7 monochrome).
int video_mode();
// 0xB000 on a monochrome adapter, 0xB800 otherwise; detected once, on first use.
unsigned video_segment();
// True on a monochrome adapter or black-and-white text mode (BIOS modes 7, 0, 2).
bool video_is_mono();

// Hardware cursor (page 0).
void screen_goto(int row, int col);
void cursor_where(int& row, int& col);
int cursor_save();             // returns row * 256 + col and remembers it
void cursor_restore(int pos);  // pos row * 256 + col; 0 restores the remembered one
void cursor_shape(int start, int end);
void cursor_normal();  // scan lines 6-7, 12-13 in BIOS mode 7
void cursor_hide();

// Every cell write below stores attr as the display shows it: on a
// monochrome display mono-mapped, so a colour given by any caller (a screen
// background, an entry field) keeps its meaning there. The mapping leaves
// its own results unchanged.
// One cell at the cursor; the cursor stays. Nothing is written off the screen.
void cell_put(int ch, int attr);
// One cell at the cursor, then the cursor one column right (no edge test).
void char_put(int ch, int attr);
// count cells from the cursor on (continuing on the next rows); the cursor stays.
void cell_repeat(int ch, int attr, int count);
// char_put for each character; str holds no control characters.
void string_put(std::string_view str, int attr);
// screen_goto(row, col), then string_put in attr_text.
void string_put_at(int row, int col, std::string_view str);
// Every cell blank in attr, cursor to (0, 0).
void screen_clear(int attr);
// Scrolls the rectangle by lines (dir 0 up, 1 down); new rows blank in attr; 0 lines blanks it all.
void bios_scroll(int top, int left, int bottom, int right, int dir, int lines, int attr);

// Characters of one frame style, code page 437.
struct FrameChars {
  std::uint8_t horizontal, vertical, top_left, top_right, bottom_left, bottom_right, left_tee,
      right_tee;
};
// Styles 1 single, 2 double horizontal, 3 double, 4 double vertical, 5 plain
// ASCII; any other value is used as the character everywhere.
FrameChars frame_chars(int style);
// A rectangle outline in attr_frame.
void box_draw(int top, int left, int bottom, int right, int style);
// A horizontal rule with the style's tees at both ends, in attr_frame.
void hline_draw(int row, int left, int right, int style);

// Bytes a rectangle's cells take: (bottom-top+1) * (right-left+1) * 2.
constexpr std::size_t rect_bytes(int top, int left, int bottom, int right) {
  return static_cast<std::size_t>(bottom - top + 1) * static_cast<std::size_t>(right - left + 1) * 2;
}
// Cell copies, row by row, between the screen and buffer (at least rect_bytes
// long). Cells off the screen are skipped and keep their place in the buffer.
void rect_save(int top, int left, int bottom, int right, std::span<std::uint8_t> buffer);
void rect_restore(int top, int left, int bottom, int right, std::span<const std::uint8_t> buffer);

// One level of whole-screen save; a second save replaces the first.
void screen_save();
// Restores the saved screen and releases the buffer; nothing without a save.
void screen_restore();

// Our front end presents the screen only when the program waits, so a
// rebuild is never seen half done: the video signal need not be switched off.
inline void display_off() {}
inline void display_on() {}

// Back to the power-on state of the whole toolkit: attributes, display
// detection, windows, menus, mouse record, key state (tests, a fresh start).
void toolkit_reset();

}  // namespace screen

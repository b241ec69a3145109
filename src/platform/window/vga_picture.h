// What a VGA monitor shows, as colour indices and scaled into a window: the
// text screen in 9x16 cells, the graphics screen in its pixels, always at the
// 4:3 shape of the monitor. Free of SDL, so that tests and benchmarks can use
// it as it stands.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/pc.h"
#include "platform/shown_cells.h"

namespace platform::window {

// One colour index (0..15) a pixel.
struct IndexImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  bool operator==(const IndexImage&) const = default;
};

constexpr int TEXT_WIDTH = 720, TEXT_HEIGHT = 400;

// The VGA's blink and cursor rates at its 70 Hz refresh: the cursor is on for
// 8 frames and off for 8, blinking characters on for 16 and off for 16.
constexpr double REFRESH_HZ = 70.086;
constexpr double CURSOR_HALF_PERIOD_MS = 8 * 1000.0 / REFRESH_HZ;  // 114 ms

struct TextCursor {
  bool visible = false;
  int row = 0, col = 0;
  int start = 6, end = 7;  // scan lines as the BIOS was given them
};

// The scan lines of the 16-line cell a BIOS cursor shape covers, or false
// when it shows none. A shape of a CGA's 8-line cell (its end line below 8)
// is doubled to the 16 lines the way a VGA's cursor emulation shows it: the
// usual 6-7 as lines 13-14.
bool cursor_lines(int start, int end, int& first, int& last);

// The text screen from video memory (attribute bit 7 blinks: blinking cells
// show their background in the off phase; the cursor blinks too).
struct TextScreen {
  const std::uint8_t* video = nullptr;
  TextCursor cursor;
  bool blink_on = true, cursor_on = true;
};
bool has_blinking_cells(const std::uint8_t* video);

// What a text picture shows, to draw again only the cells that change.
struct ShownText {
  ShownCells<std::uint16_t> cells;  // character | attribute << 8
  TextCursor cursor;
  bool blink_on = true, cursor_on = true;
};
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// The smallest rectangle that holds both.
Rect united(const Rect& a, const Rect& b);

// Brings out (a picture of the text screen that shown describes) up to date,
// drawing only the cells that differ; false when none does, otherwise the
// parts of the picture drawn are in changed (a rectangle for each run of
// rows of cells drawn, as wide as the cells drawn in them reach).
bool update_text_screen(const TextScreen& screen, ShownText& shown, IndexImage& out, std::vector<Rect>& changed);

// The graphics screen's pixels as shown (the CGA mode's foreground white).
void render_graphics_screen(const GraphicsScreen& screen, IndexImage& out);

// Where a picture source_width pixels wide stands in a drawable area: the
// largest 4:3 rectangle that fits, as a whole multiple of the source width
// when that is at least once possible, centred; never narrower than
// MIN_PICTURE_WIDTH, so in an area too small for that it reaches past the
// edges.
constexpr int MIN_PICTURE_WIDTH = 640;
Rect picture_rect(int drawable_width, int drawable_height, int source_width);

// The scaling: pixel (x, y) of a picture w x h shows source pixel
// (x * source_width / w, y * source_height / h), rounded down.
inline int source_of(int at, int source_size, int picture_size) {
  return static_cast<int>(static_cast<long long>(at) * source_size / picture_size);
}

// The palette as 0xAARRGGBB.
std::uint32_t argb_of(int colour);

// The pixels of a picture w x h that show the source's pixels in area: the
// source pixels that source_of maps them to lie in area.
Rect picture_area(const Rect& area, int source_width, int source_height, int w, int h);

// Scales the source into a picture of w x h, only its pixels in area (in
// the picture's own coordinates, within it): out points at the area's first
// pixel, pitch in pixels, each pixel the colour's entry in palette.
void scale_area(const IndexImage& source, int w, int h, const Rect& area, const std::array<std::uint32_t, 16>& palette,
                std::uint32_t* out, int pitch);

// Where two images of one size differ, as rectangles: one for each run of
// rows that differ, as wide as their differences reach; false when they are
// the same (an image of another size differs everywhere).
bool changed_areas(const IndexImage& now, const IndexImage& before, std::vector<Rect>& changed);

}  // namespace platform::window

// Start-up, styles, pixels, lines and bars of our graphics library.
#include "bgi/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "bgi/library_state.h"
#include "platform/line_walk.h"
#include "platform/pc.h"

namespace bgi {

// The linked images only have to be told apart from anything else handed in.
struct DriverImage {
  // Compared with DRIVER_MAGIC before an image is accepted.
  unsigned magic;
  int driver;
};
constexpr unsigned DRIVER_MAGIC = 0x51474456;  // "QGDV"
// This one image serves both EGA and VGA: registering it sets driver_egavga, although the number
// returned is EGA.
const DriverImage EGAVGA_DRIVER_IMAGE{DRIVER_MAGIC, EGA};
const DriverImage CGA_DRIVER_IMAGE{DRIVER_MAGIC, CGA};

namespace detail {

// The single record behind the whole library, built on first use and kept until the program ends.
LibraryState& state() {
  static LibraryState s;
  return s;
}

// In a two-colour mode each nonzero colour is stored as 1; otherwise the low four bits count, so
// 17 is stored as 1.
std::uint8_t stored_colour(int colour) {
  if (state().two_colour) return colour != 0 ? 1 : 0;
  return static_cast<std::uint8_t>(colour & 15);
}

// Points off the screen are dropped silently. Plotting the same colour twice with XOR brings the
// old pixel back.
void plot(int x, int y, std::uint8_t colour, bool xor_mode) {
  platform::GraphicsScreen& g = platform::graphics();
  if (x < 0 || y < 0 || x >= g.width || y >= g.height) return;
  std::uint8_t& p = g.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) +
                             static_cast<std::size_t>(x)];
  p = xor_mode ? static_cast<std::uint8_t>(p ^ colour) : colour;
}

// Texts are listed beside the pixels, so painting over an area must also drop their entries. The
// centre decides: a text that is only partly covered stays listed if its centre lies outside.
void forget_texts_in(int left, int top, int right, int bottom) {
  auto& texts = platform::graphics().texts;
  std::erase_if(texts, [&](const platform::GraphicsText& t) {
    int cx = t.x + t.width / 2, cy = t.y + t.height / 2;
    return cx >= left && cx <= right && cy >= top && cy <= bottom;
  });
}

// Every pixel of the inclusive line once (Bresenham), widened across its main
// direction for thick lines, so XOR drawing touches no pixel twice.
void raster_line(int x1, int y1, int x2, int y2, std::uint8_t c, bool xor_mode, int thickness) {
  platform::GraphicsScreen& g = platform::graphics();
  const int w = g.width, h = g.height;
  std::uint8_t* pixels = g.pixels.data();
  // A thick line is three pixels wide, one on either side of the centre line.
  const int half = thickness == THICK_WIDTH ? 1 : 0;
  platform::walk_line(x1, y1, x2, y2, [&](int x, int y, bool x_major) {
    for (int k = -half; k <= half; ++k) {
      // A mostly horizontal line is widened in y and a steep one in x. Widening along the main
      // direction would hit the same pixels again, and XOR would undo them.
      const int px = x_major ? x : x + k, py = x_major ? y + k : y;
      // Clipping is done pixel by pixel, so a line may start or end off the screen and keep its
      // slope.
      if (px < 0 || py < 0 || px >= w || py >= h) continue;
      std::uint8_t& p = pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(px)];
      p = xor_mode ? static_cast<std::uint8_t>(p ^ c) : c;
    }
  });
}

}  // namespace detail

using detail::state;

namespace {

// Guard for the drawing calls: without an open screen they do nothing but leave GR_NO_INIT for
// graphresult.
bool drawable() {
  if (state().open) return true;
  state().error = GR_NO_INIT;
  return false;
}

// A line in the current colour, write mode and thickness.
void draw_line(int x1, int y1, int x2, int y2) {
  detail::raster_line(x1, y1, x2, y2, detail::stored_colour(state().colour),
                      state().write_mode == XOR_PUT, state().thickness);
}

// Run this only after two_colour is set for the new mode, because getmaxcolor reads it to choose
// the default colours.
void reset_styles() {
  auto& s = state();
  s.colour = getmaxcolor();
  s.write_mode = COPY_PUT;
  s.thickness = NORM_WIDTH;
  s.fill_pattern = SOLID_FILL;
  s.fill_colour = getmaxcolor();
  s.cp_x = s.cp_y = 0;
  detail::reset_text_style();
}

struct ModeInfo {
  int height, bios_mode;
  bool two_colour;
};

// The mode a driver offers, or nullptr.
const ModeInfo* mode_info(int driver, int mode) {
  static const ModeInfo cga{200, 6, true}, ega{350, 16, false}, vga{480, 18, false};
  if (driver == CGA && mode == CGA_HI) return &cga;
  if (driver == EGA && mode == EGA_HI) return &ega;
  if (driver == VGA && mode == VGA_HI) return &vga;
  return nullptr;
}

// Whether the machine's adapter can show what a driver drives.
bool adapter_offers(platform::Adapter a, int driver) {
  switch (a) {
    case platform::Adapter::Vga: return true;
    case platform::Adapter::Ega: return driver == EGA || driver == CGA;
    case platform::Adapter::Cga: return driver == CGA;
    case platform::Adapter::None: return false;
  }
  return false;
}

}  // namespace

int registerfarbgidriver(const DriverImage* image) {
  // The error code is both stored for graphresult and returned.
  if (image == nullptr || image->magic != DRIVER_MAGIC) return state().error = GR_INVALID_DRIVER;
  (image->driver == CGA ? state().driver_cga : state().driver_egavga) = true;
  return image->driver;
}

// Both references are input and output: DETECT fills in the pair that suits the adapter, and a
// failure overwrites driver with the error code. The checks run from known driver to registered
// image to fitting mode, and the screen is opened only after all have passed. The path argument is
// ignored.
void initgraph(int& driver, int& mode, const char*) {
  auto& s = state();
  const platform::Adapter a = platform::adapter();
  if (driver == DETECT) {
    switch (a) {
      case platform::Adapter::None: s.error = driver = GR_NOT_DETECTED; return;
      case platform::Adapter::Cga: driver = CGA, mode = CGA_HI; break;
      case platform::Adapter::Ega: driver = EGA, mode = EGA_HI; break;
      case platform::Adapter::Vga: driver = VGA, mode = VGA_HI; break;
    }
  }
  if (driver != CGA && driver != EGA && driver != VGA) {
    s.error = driver = GR_NO_DRIVER;
    return;
  }
  // The matching image must have been registered before this call, also when the driver was
  // detected.
  if (!(driver == CGA ? s.driver_cga : s.driver_egavga)) {
    s.error = driver = GR_NO_DRIVER;
    return;
  }
  const ModeInfo* info = mode_info(driver, mode);
  if (info == nullptr || !adapter_offers(a, driver)) {
    s.error = driver = GR_INVALID_MODE;
    return;
  }
  platform::graphics_open(640, info->height, info->bios_mode);
  s.open = true;
  s.max_y = info->height - 1;
  s.two_colour = info->two_colour;
  s.error = GR_OK;
  reset_styles();
}

void closegraph() {
  if (state().open) platform::graphics_close();
  state().open = false;
}

// Reading clears the error, so a second call in a row returns GR_OK; keep the value if it is
// needed twice.
int graphresult() { return std::exchange(state().error, GR_OK); }

const char* grapherrormsg(int code) {
  switch (code) {
    case GR_OK: return "No error";
    case GR_NO_INIT: return "Graphics not initialised";
    case GR_NOT_DETECTED: return "No graphics adapter found";
    case GR_NO_DRIVER: return "No driver for this graphics adapter";
    case GR_INVALID_DRIVER: return "Invalid graphics driver image";
    case GR_FONT_NOT_FOUND: return "Font not registered";
    case GR_INVALID_MODE: return "Invalid graphics mode for this driver";
    case GR_ERROR: return "Graphics error";
    case GR_INVALID_FONT: return "Invalid font image";
    case GR_INVALID_FONT_NUM: return "Invalid font number";
    default: return "Unknown graphics error";
  }
}

void cleardevice() {
  if (!drawable()) return;
  auto& g = platform::graphics();
  std::fill(g.pixels.begin(), g.pixels.end(), 0);
  // The text list has to go with the pixels, or it would describe texts no longer on the screen.
  g.texts.clear();
  state().cp_x = state().cp_y = 0;
}

// initgraph opens each mode 640 pixels wide, so only the height varies.
int getmaxx() { return 639; }
int getmaxy() { return state().max_y; }
int getmaxcolor() { return state().two_colour ? 1 : 15; }

void setcolor(int colour) {
  if (colour < 0 || colour > 15) {
    state().error = GR_ERROR;
    return;
  }
  // The colour is kept as given and reduced only when drawing, so getcolor returns the caller's
  // number even in a two-colour mode.
  state().colour = colour;
}
int getcolor() { return state().colour; }

void setwritemode(int mode) {
  if (mode == COPY_PUT || mode == XOR_PUT) state().write_mode = mode;
  else state().error = GR_ERROR;
}

void setlinestyle(int style, unsigned, int thickness) {
  // Only solid lines in the two widths are accepted; the bit pattern argument is ignored. A
  // refused call leaves the old thickness in force.
  if (style != SOLID_LINE || (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
    state().error = GR_ERROR;
    return;
  }
  state().thickness = thickness;
}

void setfillstyle(int pattern, int colour) {
  if ((pattern != EMPTY_FILL && pattern != SOLID_FILL) || colour < 0 || colour > 15) {
    state().error = GR_ERROR;
    return;
  }
  state().fill_pattern = pattern;
  state().fill_colour = colour;
}

void putpixel(int x, int y, int colour) {
  // The write mode does not apply here: the pixel is replaced even while XOR_PUT is set.
  if (drawable()) detail::plot(x, y, detail::stored_colour(colour), false);
}

int getpixel(int x, int y) {
  const auto& g = platform::graphics();
  // Outside the screen, or with none open, the answer is 0 and no error is recorded.
  if (!state().open || x < 0 || y < 0 || x >= g.width || y >= g.height) return 0;
  return g.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) +
                  static_cast<std::size_t>(x)];
}

// Coordinates are 16-bit on the adapter; wider ones are held to that range.
namespace {
int coord(int v) { return std::clamp(v, -32768, 32767); }
}  // namespace

void line(int x1, int y1, int x2, int y2) {
  if (drawable()) draw_line(coord(x1), coord(y1), coord(x2), coord(y2));
}

void moveto(int x, int y) {
  state().cp_x = x;
  state().cp_y = y;
}
void moverel(int dx, int dy) { moveto(state().cp_x + dx, state().cp_y + dy); }

void lineto(int x, int y) {
  line(state().cp_x, state().cp_y, x, y);
  // The current position moves even when the line could not be drawn.
  moveto(x, y);
}
void linerel(int dx, int dy) { lineto(state().cp_x + dx, state().cp_y + dy); }

// Draws a line from the current position and ties it to the text it points at, so that the text's
// entry knows its leader.
void leader_to(int x, int y, std::string_view text) {
  // The start must be saved first, since lineto moves the current position to the end.
  const int x0 = state().cp_x, y0 = state().cp_y;
  lineto(x, y);
  // Only a plain line is recorded; XOR or thick lines are drawn without being tied to a text.
  if (!drawable() || state().write_mode == XOR_PUT || state().thickness != NORM_WIDTH) return;
  auto& texts = platform::graphics().texts;
  // The search runs from the newest entry back, so of several equal texts the last one written
  // gets the leader. Without a match only the line remains.
  const auto t = std::find_if(texts.rbegin(), texts.rend(),
                              [&](const platform::GraphicsText& g) { return g.text == text; });
  if (t != texts.rend())
    t->leader = platform::GraphicsText::Leader{x0, y0, x, y, detail::stored_colour(state().colour)};
}
int getx() { return state().cp_x; }
int gety() { return state().cp_y; }

void rectangle(int left, int top, int right, int bottom) {
  if (!drawable()) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left = coord(left), top = coord(top), right = coord(right), bottom = coord(bottom);
  draw_line(left, top, right, top);
  // A rectangle of no height is a single line; drawing the bottom too would erase it under XOR.
  if (bottom == top) return;
  draw_line(left, bottom, right, bottom);
  // The sides leave out the corners the top and bottom drew, so XOR keeps them.
  if (bottom - top >= 2) {
    // Reached only if there is a row between top and bottom: with a height difference of 1 the
    // side would run backwards over both edges.
    draw_line(left, top + 1, left, bottom - 1);
    // With no width the right side would repeat the left one.
    if (right != left) draw_line(right, top + 1, right, bottom - 1);
  }
}

// Fills the rectangle with both edges included and replaces the pixels whatever the write mode.
// EMPTY_FILL paints colour 0.
void bar(int left, int top, int right, int bottom) {
  if (!drawable()) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  auto& g = platform::graphics();
  const int x0 = std::max(left, 0), x1 = std::min(right, g.width - 1);
  const int y0 = std::max(top, 0), y1 = std::min(bottom, g.height - 1);
  if (x0 > x1 || y0 > y1) {
    // Nothing is visible to paint, but texts centred in the area are still dropped. The test uses
    // the unclipped rectangle in both cases.
    detail::forget_texts_in(left, top, right, bottom);
    return;
  }
  const std::uint8_t c =
      state().fill_pattern == EMPTY_FILL ? 0 : detail::stored_colour(state().fill_colour);
  for (int y = y0; y <= y1; ++y) {
    auto row = g.pixels.begin() + static_cast<std::ptrdiff_t>(y) * g.width;
    // x1 is the last column to paint, while std::fill stops before its end, hence the 1.
    std::fill(row + x0, row + x1 + 1, c);
  }
  detail::forget_texts_in(left, top, right, bottom);
}

void reset_library() {
  // Close first: replacing the record clears the open flag, and closegraph would then no longer
  // close the platform's screen. Driver registrations go back to their initial values as well.
  closegraph();
  state() = detail::LibraryState{};
}

}  // namespace bgi

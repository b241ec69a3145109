// Text of our graphics library: the 8x8 bitmap font scaled by whole sizes, and
// the stroked fonts scaled by the size table or the user's char size.
#include <algorithm>
#include <cmath>

#include "bgi/fonts.h"
#include "bgi/graphics.h"
#include "bgi/library_state.h"
#include "platform/pc.h"
#include "platform/text_font.h"

namespace bgi {

// The header only declares this type, so callers can pass pointers to images but not look inside.
// registerfarbgifont compares magic before it uses font as an index, so an image with any other
// tag is refused without its number being read.
struct FontImage {
  unsigned magic;
  int font;
};
constexpr unsigned FONT_MAGIC = 0x51474654;  // "QGFT"
const FontImage TRIPLEX_FONT_IMAGE{FONT_MAGIC, TRIPLEX_FONT};
const FontImage SMALL_FONT_IMAGE{FONT_MAGIC, SMALL_FONT};
const FontImage SANS_SERIF_FONT_IMAGE{FONT_MAGIC, SANS_SERIF_FONT};

using detail::state;

namespace {

const StrokeFont& stroke_font(int font) {
  switch (font) {
    case TRIPLEX_FONT: return TRIPLEX_STROKES;
    case SMALL_FONT: return SMALL_STROKES;
    default: return SANS_SERIF_STROKES;
  }
}

// Sizes 1..10 of a stroked font as fractions of its normal size (size 4).
struct Ratio {
  int mult, div;
};
// The index is the size itself. Entry 0 is only a filler, because size 0 takes the setusercharsize
// ratios instead, and size 4 is 1/1, the normal size.
constexpr Ratio STROKE_SIZES[11] = {{1, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                    {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};

// Pixels per font unit across and down for the current stroked style.
void stroke_scale(const StrokeFont& f, double& sx, double& sy) {
  const auto& s = state();
  double mx, my;
  // Size 0 takes separate ratios across and down, while sizes 1 to 10 scale both directions alike.
  if (s.font_size == 0) {
    mx = static_cast<double>(s.mult_x) / s.div_x;
    my = static_cast<double>(s.mult_y) / s.div_y;
  } else {
    mx = my = static_cast<double>(STROKE_SIZES[s.font_size].mult) / STROKE_SIZES[s.font_size].div;
  }
  // A font height_px pixels high has height_px - 1 steps between its first and last row, hence the
  // minus one; textheight adds it back. A font 9 pixels high over 32 units gives 8 / 32 = 0.25
  // pixels per unit.
  const double unit = static_cast<double>(f.height_px - 1) / (f.bottom - f.top);
  sx = unit * mx;
  sy = unit * my;
}

// The glyph of a code page 437 character; box lines stand in for the ASCII
// ones, anything else outside ASCII is a blank.
const StrokeGlyph& stroke_glyph(const StrokeFont& f, unsigned char c) {
  if (c == 0xB3 || c == 0xBA) c = '|';
  if (c == 0xC4 || c == 0xCD) c = '-';
  // The substitution also keeps the index below inside the glyph table, so every byte value yields
  // a glyph.
  if (c < STROKE_FIRST_CHAR || c >= STROKE_FIRST_CHAR + STROKE_CHAR_COUNT) c = ' ';
  return f.glyphs[c - STROKE_FIRST_CHAR];
}

// Adds up the advances in unscaled font units, the same advances draw_stroked moves its pen by, so
// that the caller rounds once for the whole text and not once per letter.
int stroke_units(const StrokeFont& f, std::string_view text) {
  int units = 0;
  for (unsigned char c : text) {
    const StrokeGlyph& g = stroke_glyph(f, c);
    units += g.right - g.left;
  }
  return units;
}

void draw_stroked(int x0, int y0, int width, int height, std::string_view text, std::uint8_t c) {
  const StrokeFont& f = stroke_font(state().font);
  double sx, sy;
  stroke_scale(f, sx, sy);
  // Every point is held inside the text's box, so what is drawn never
  // leaves the extent textwidth and textheight report.
  auto px = [&](double u) { return x0 + std::min(static_cast<int>(std::floor(u * sx)), width - 1); };
  auto py = [&](int u) {
    return y0 + std::clamp(static_cast<int>(std::floor((u - f.top) * sy)), 0, height - 1);
  };
  int pen = 0;
  for (unsigned char ch : text) {
    const StrokeGlyph& g = stroke_glyph(f, ch);
    // Each glyph starts with the pen up, so no stroke joins one letter to the next.
    bool down = false;
    int lx = 0, ly = 0;
    for (int i = 0; i < g.count; ++i) {
      const StrokePoint& p = f.points[g.first + i];
      if (p.x == PEN_UP) {
        down = false;
        continue;
      }
      // The pen is kept in font units and scaled as a whole, which stops rounding errors from
      // adding up. With advances of 8 units at 0.6, letters start at 4, 9 and 14; rounding each
      // advance would give 4, 8 and 12.
      const int x = px(pen + p.x - g.left), y = py(p.y);
      // Thin and copied whatever the line style.
      if (down) detail::raster_line(lx, ly, x, y, c, false, NORM_WIDTH);
      // The first point after a pen-up only sets the start of the next stroke; a line is drawn
      // from the second point on.
      lx = x, ly = y, down = true;
    }
    pen += g.right - g.left;
  }
}

void draw_bitmap(int x0, int y0, std::string_view text, std::uint8_t c) {
  // Size 0 counts as 1 here, just as in textwidth and textheight, so the drawn text matches the
  // measured box.
  const int n = std::max(state().font_size, 1);
  int x = x0;
  for (unsigned char ch : text) {
    const platform::Glyph<8>& g = platform::FONT_8X8[ch];
    // Bit 0x80 is the leftmost pixel, and each set bit becomes an n by n block. At size 2, column
    // 3 fills x + 6 and x + 7.
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (g[row] & (0x80 >> col))
          for (int dy = 0; dy < n; ++dy)
            for (int dx = 0; dx < n; ++dx) detail::plot(x + col * n + dx, y0 + row * n + dy, c, false);
    x += 8 * n;
  }
}

}  // namespace

int registerfarbgifont(const FontImage* image) {
  // The null test must come first, since the magic is read through the pointer. A success leaves
  // an earlier error standing.
  if (image == nullptr || image->magic != FONT_MAGIC) return state().error = GR_INVALID_FONT;
  state().font_registered[image->font] = true;
  return image->font;
}

// Leaves font_registered alone, so fonts registered before a reset can still be selected.
void detail::reset_text_style() {
  auto& s = state();
  s.font = DEFAULT_FONT;
  s.font_size = 1;
  s.mult_x = s.div_x = s.mult_y = s.div_y = 1;
  s.justify_h = LEFT_TEXT;
  s.justify_v = TOP_TEXT;
}

void settextstyle(int font, int direction, int size) {
  auto& s = state();
  // The range test comes first because font indexes font_registered next, and nothing is stored
  // until all three tests pass.
  if (font < 0 || font >= FONT_COUNT) {
    s.error = GR_INVALID_FONT_NUM;
    return;
  }
  if (!s.font_registered[font]) {
    s.error = GR_FONT_NOT_FOUND;
    return;
  }
  // The upper limit of 10 also keeps font_size within STROKE_SIZES, which stroke_scale indexes
  // without a test of its own.
  if (direction != HORIZ_DIR || size < 0 || size > 10) {
    s.error = GR_ERROR;
    return;
  }
  s.font = font;
  s.font_size = size;
}

void setusercharsize(int multx, int divx, int multy, int divy) {
  // stroke_scale divides by divx and divy, so zero must not get through. The ratios are only
  // stored here; they show in stroked text while the size is 0.
  if (multx <= 0 || divx <= 0 || multy <= 0 || divy <= 0) {
    state().error = GR_ERROR;
    return;
  }
  auto& s = state();
  s.mult_x = multx, s.div_x = divx, s.mult_y = multy, s.div_y = divy;
}

void settextjustify(int horizontal, int vertical) {
  // Both values are tested before either is stored, so one bad argument leaves both justifications
  // as they were.
  if (horizontal < LEFT_TEXT || horizontal > RIGHT_TEXT || vertical < BOTTOM_TEXT ||
      vertical > TOP_TEXT) {
    state().error = GR_ERROR;
    return;
  }
  state().justify_h = horizontal;
  state().justify_v = vertical;
}

int textwidth(std::string_view text) {
  if (text.empty()) return 0;
  if (state().font == DEFAULT_FONT)
    return 8 * std::max(state().font_size, 1) * static_cast<int>(text.size());
  const StrokeFont& f = stroke_font(state().font);
  double sx, sy;
  stroke_scale(f, sx, sy);
  // The extra one counts the pixels at both ends: 40 units at 0.5 reach offset 20, which makes 21
  // pixels.
  return static_cast<int>(std::floor(stroke_units(f, text) * sx)) + 1;
}

int textheight(std::string_view) {
  if (state().font == DEFAULT_FONT) return 8 * std::max(state().font_size, 1);
  const StrokeFont& f = stroke_font(state().font);
  double sx, sy;
  stroke_scale(f, sx, sy);
  return static_cast<int>(std::floor((f.bottom - f.top) * sy)) + 1;
}

void outtextxy(int x, int y, std::string_view text) {
  auto& s = state();
  if (!s.open) {
    s.error = GR_NO_INIT;
    return;
  }
  if (text.empty()) return;
  const int w = textwidth(text), h = textheight(text);
  // Turns the anchor into the top left corner of the box. For x = 100 and w = 16, centring starts
  // at 92, and right justification starts at 85 so that the last pixel falls on 100 itself.
  if (s.justify_h == CENTER_TEXT) x -= w / 2;
  if (s.justify_h == RIGHT_TEXT) x -= w - 1;
  if (s.justify_v == CENTER_TEXT) y -= h / 2;
  if (s.justify_v == BOTTOM_TEXT) y -= h - 1;
  const std::uint8_t c = detail::stored_colour(s.colour);
  if (s.font == DEFAULT_FONT)
    draw_bitmap(x, y, text, c);
  else
    draw_stroked(x, y, w, h, text, c);
  // The box is recorded after justification, and the colour as the caller set it, not as the
  // adapter stores it.
  platform::graphics().texts.push_back({x, y, w, h, std::string(text), s.colour, s.justify_h});
}

}  // namespace bgi

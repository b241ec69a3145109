// The graphics screen in symbols. libchafa turns the framebuffer into Unicode
// symbols over the whole terminal, and the texts the graphics library drew are
// laid over them as characters, since symbols cannot show 8-pixel text
// legibly. Frames are sent as the cells that changed since the last one.
#include "platform/terminal/symbol_view.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/terminal/pc_palette.h"
#include "platform/terminal/text_overlay.h"

namespace platform::terminal {

namespace {

// One colour per terminal colour number that libchafa's 16-colour mode maps
// back to exactly that number, so every picture colour keeps its identity.
constexpr std::array<std::uint32_t, 16> CHAFA_RGB = {
    0x000000, 0x800000, 0x007000, 0x707000, 0x000060, 0x700070, 0x007070, 0xC0C0C0,
    0x404040, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

constexpr int CELL_PIXELS = 8;  // what libchafa makes one cell of

// How many of a braille pattern's four dot rows have both dots set.
int full_dot_rows(unsigned dots) {
  constexpr unsigned ROWS[4] = {0x09, 0x12, 0x24, 0xC0};
  int n = 0;
  for (unsigned r : ROWS) n += (dots & r) == r;
  return n;
}

void append_int(int v, std::string& out) { out += std::to_string(v); }

}  // namespace

struct SymbolView::State {
  // What was shown last; nothing when invalid.
  bool valid = false;
  int shown_rows = 0, shown_cols = 0;
  std::vector<Cell> cells;

  // libchafa's canvas for the current geometry and symbols.
  ChafaCanvas* canvas = nullptr;
  int canvas_rows = 0, canvas_cols = 0;
  TerminalCaps::Symbols canvas_symbols = TerminalCaps::Symbols::Braille;
  std::vector<std::uint8_t> rgba;
  std::vector<int> xs;
  std::vector<std::uint8_t> dots;
  std::vector<TextCell> text_cells;
  std::vector<std::uint8_t> text_ink;  // per pixel: the colour of a text over it, or 0xFF

  ~State() {
    if (canvas) chafa_canvas_unref(canvas);
  }

  ChafaCanvas* canvas_for(const TerminalCaps& caps) {
    if (canvas && canvas_rows == caps.rows && canvas_cols == caps.cols &&
        canvas_symbols == caps.symbols)
      return canvas;
    if (canvas) chafa_canvas_unref(canvas);
    ChafaSymbolMap* map = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(
        map, static_cast<ChafaSymbolTags>(
                 CHAFA_SYMBOL_TAG_SPACE | (caps.symbols == TerminalCaps::Symbols::Braille
                                               ? CHAFA_SYMBOL_TAG_BRAILLE
                                               : CHAFA_SYMBOL_TAG_BLOCK)));
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, caps.cols, caps.rows);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_INDEXED_16);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    chafa_canvas_config_set_symbol_map(config, map);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_work_factor(config, 0.2f);
    chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
    canvas = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    chafa_symbol_map_unref(map);
    canvas_rows = caps.rows;
    canvas_cols = caps.cols;
    canvas_symbols = caps.symbols;
    return canvas;
  }

  void symbols(const GraphicsScreen& s, const TerminalCaps& caps, std::string& out);
  void reduce_to_dots(const GraphicsScreen& s, int dw, int dh);
  ChafaCanvas* draw_dots(const TerminalCaps& caps, int dots_x, int dots_y);
  void read_cells(ChafaCanvas* cv, const TerminalCaps& caps, bool braille, std::vector<Cell>& frame);
  void overlay_texts(const GraphicsScreen& s, const TerminalCaps& caps, std::vector<Cell>& frame);
  void send_changes(std::vector<Cell>&& frame, const TerminalCaps& caps, std::string& out);
};

void SymbolView::State::symbols(const GraphicsScreen& s, const TerminalCaps& caps,
                                  std::string& out) {
  // The picture is first brought to the symbols' own dots (2x4 braille dots
  // or 2x2 block quarters per cell), each dot taking the strongest colour of
  // the pixels it stands for: any colour over black, then the commonest. So a
  // one-pixel line keeps its dots, where smooth scaling would fade it away.
  // libchafa then sees every dot as a solid patch of its 8x8 cell and picks
  // the symbol that matches it.
  const bool braille = caps.symbols == TerminalCaps::Symbols::Braille;
  const int dots_x = 2, dots_y = braille ? 4 : 2;
  reduce_to_dots(s, caps.cols * dots_x, caps.rows * dots_y);
  ChafaCanvas* cv = draw_dots(caps, dots_x, dots_y);
  std::vector<Cell> frame(static_cast<std::size_t>(caps.rows * caps.cols));
  read_cells(cv, caps, braille, frame);
  overlay_texts(s, caps, frame);
  send_changes(std::move(frame), caps, out);
}

// The dots, dw x dh of them, each the strongest colour of its pixels.
void SymbolView::State::reduce_to_dots(const GraphicsScreen& s, int dw, int dh) {
  // The texts' own pixels are left out of the picture (the texts come as
  // characters); whatever else lies in their boxes stays.
  text_ink.assign(s.pixels.size(), 0xFF);
  for (const GraphicsText& t : s.texts) {
    const std::uint8_t ink = static_cast<std::uint8_t>(
        s.bios_mode == 6 ? (t.colour != 0 ? 1 : 0) : t.colour & 15);
    if (ink == 0) continue;
    const int x0 = std::max(t.x, 0), x1 = std::min(t.x + t.width, s.width);
    for (int y = std::max(t.y, 0); y < std::min(t.y + t.height, s.height); ++y)
      if (x0 < x1)
        std::fill_n(text_ink.begin() + static_cast<std::ptrdiff_t>(y * s.width + x0), x1 - x0, ink);
  }
  dots.resize(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh));
  xs.resize(static_cast<std::size_t>(dw) + 1);
  for (int x = 0; x <= dw; ++x) xs[static_cast<std::size_t>(x)] = x * s.width / dw;
  for (int y = 0; y < dh; ++y) {
    const int y0 = y * s.height / dh, y1 = std::max(y0 + 1, (y + 1) * s.height / dh);
    for (int x = 0; x < dw; ++x) {
      const int x0 = xs[static_cast<std::size_t>(x)];
      const int x1 = std::max(x0 + 1, xs[static_cast<std::size_t>(x) + 1]);
      std::array<std::uint8_t, 16> count{};
      int best = 0, colour = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* row = s.pixels.data() + static_cast<std::size_t>(sy * s.width);
        const std::uint8_t* ink = text_ink.data() + static_cast<std::size_t>(sy * s.width);
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint8_t c = row[sx] & 15;
          if (c != 0 && c != ink[sx] && ++count[c] > best) best = count[c], colour = c;
        }
      }
      dots[static_cast<std::size_t>(y * dw + x)] =
          static_cast<std::uint8_t>(shown_colour(s, static_cast<std::uint8_t>(colour)));
    }
  }
}

// The dots as solid patches of libchafa's 8x8 cells, drawn on its canvas.
ChafaCanvas* SymbolView::State::draw_dots(const TerminalCaps& caps, int dots_x, int dots_y) {
  const int rows = caps.rows, cols = caps.cols, dw = cols * dots_x;
  std::array<std::uint32_t, 16> lut;
  for (int i = 0; i < 16; ++i)
    lut[static_cast<std::size_t>(i)] = CHAFA_RGB[static_cast<std::size_t>(ansi_of(i))];
  const int tw = cols * CELL_PIXELS, th = rows * CELL_PIXELS;
  const int px_x = CELL_PIXELS / dots_x, px_y = CELL_PIXELS / dots_y;
  rgba.resize(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4);
  std::size_t o = 0;
  for (int y = 0; y < th; ++y) {
    const std::uint8_t* dot_row = dots.data() + static_cast<std::size_t>((y / px_y) * dw);
    for (int x = 0; x < tw; ++x) {
      const std::uint32_t v = lut[dot_row[x / px_x]];
      rgba[o++] = static_cast<std::uint8_t>(v >> 16);
      rgba[o++] = static_cast<std::uint8_t>(v >> 8);
      rgba[o++] = static_cast<std::uint8_t>(v);
      rgba[o++] = 0xFF;
    }
  }
  ChafaCanvas* cv = canvas_for(caps);
  chafa_canvas_draw_all_pixels(cv, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), tw, th, tw * 4);
  return cv;

}

// The symbols and colours libchafa chose, in PC colours.
void SymbolView::State::read_cells(ChafaCanvas* cv, const TerminalCaps& caps, bool braille,
                                     std::vector<Cell>& frame) {
  const int rows = caps.rows, cols = caps.cols;
  // Terminal colour numbers back to the PC's.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      Cell& cell = frame[static_cast<std::size_t>(r * cols + c)];
      cell.glyph = static_cast<char32_t>(chafa_canvas_get_char_at(cv, c, r));
      int fg = -1, bg = -1;
      chafa_canvas_get_raw_colors_at(cv, c, r, &fg, &bg);
      // Swapping red and blue back is the same swap.
      cell.bg = static_cast<std::int8_t>(bg >= 0 && bg < 16 ? ansi_of(bg) : 0);
      cell.fg = static_cast<std::int8_t>(fg >= 0 && fg < 16 ? ansi_of(fg) : cell.bg);
      // A blank has no ink colour worth sending.
      if (cell.glyph == 0x2800 || cell.glyph == U' ') {
        cell.glyph = U' ';
        cell.fg = cell.bg;
      }
      // Braille dots are small: a line reads as lit dots on black, not as
      // black dots in a lit cell, so such a cell is turned that way. A cell
      // lit across its width in two dot rows or more is part of an area (a
      // band) and stays solid.
      if (braille && cell.fg == 0 && cell.bg != 0 && cell.glyph > 0x2800 && cell.glyph <= 0x28FF &&
          full_dot_rows(~(cell.glyph - 0x2800) & 0xFF) < 2) {
        cell.glyph = 0x2800 + (~(cell.glyph - 0x2800) & 0xFF);
        cell.fg = cell.bg;
        cell.bg = 0;
      }
    }

}

void SymbolView::State::overlay_texts(const GraphicsScreen& s, const TerminalCaps& caps,
                                     std::vector<Cell>& frame) {
  text_cells.clear();
  place_texts(s, caps.rows, caps.cols, text_cells);
  for (const TextCell& t : text_cells) frame[static_cast<std::size_t>(t.row * caps.cols + t.col)] = t.cell;
}

// Sends the cells that differ from what is shown (all of them after a
// change of size or mode), and keeps the frame as what is shown.
void SymbolView::State::send_changes(std::vector<Cell>&& frame, const TerminalCaps& caps,
                                       std::string& out) {
  const int rows = caps.rows, cols = caps.cols;
  const bool full = !valid || shown_rows != rows || shown_cols != cols;
  int fg = -1, bg = -1, at = -1;  // colours in effect, the cell the cursor is at
  for (int i = 0; i < rows * cols; ++i) {
    const Cell& cell = frame[static_cast<std::size_t>(i)];
    if (!full && cell == cells[static_cast<std::size_t>(i)]) continue;
    if (at != i) {
      out += "\x1b[";
      append_int(i / cols + 1, out);
      out += ';';
      append_int(i % cols + 1, out);
      out += 'H';
    }
    if (cell.fg != fg || cell.bg != bg) {
      append_colours(cell.fg, cell.bg, caps, out);
      fg = cell.fg, bg = cell.bg;
    }
    append_utf8(cell.glyph, out);
    at = (i + 1) % cols == 0 ? -1 : i + 1;  // no wrap is assumed past the last column
  }
  if (fg != -1) out += "\x1b[0m";
  cells = std::move(frame);
  shown_rows = rows;
  shown_cols = cols;
  valid = true;
}

// ---------------------------------------------------------------------- view

SymbolView::SymbolView() : state_(std::make_unique<State>()) {}
SymbolView::~SymbolView() = default;

void SymbolView::invalidate() { state_->valid = false; }

void SymbolView::render(const GraphicsScreen& screen, const TerminalCaps& caps, std::string& out) {
  state_->symbols(screen, caps, out);
}

}  // namespace platform::terminal

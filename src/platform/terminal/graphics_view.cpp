// The graphics screen in a terminal. With sixel the framebuffer goes out as
// real pixels in its own 16 colours. Otherwise libchafa turns it into Unicode
// symbols over the whole terminal, and the texts the graphics library drew are
// laid over them as characters, since symbols cannot show 8-pixel text
// legibly. Symbol frames are sent as the cells that changed since the last one.
#include "platform/terminal/graphics_view.h"

#include <chafa.h>
#include <sixel.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/pc_palette.h"

namespace platform::terminal {

namespace {

// One colour per terminal colour number that libchafa's 16-colour mode maps
// back to exactly that number, so every picture colour keeps its identity.
constexpr std::array<std::uint32_t, 16> CHAFA_RGB = {
    0x000000, 0x800000, 0x007000, 0x707000, 0x000060, 0x700070, 0x007070, 0xC0C0C0,
    0x404040, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The colour index a pixel shows: on the two-colour CGA mode 1 is white.
int shown_colour(const GraphicsScreen& s, std::uint8_t index) {
  if (s.bios_mode == 6) return index != 0 ? 15 : 0;
  return index & 15;
}

constexpr int CELL_PIXELS = 8;  // what libchafa makes one cell of

// How many of a braille pattern's four dot rows have both dots set.
int full_dot_rows(unsigned dots) {
  constexpr unsigned ROWS[4] = {0x09, 0x12, 0x24, 0xC0};
  int n = 0;
  for (unsigned r : ROWS) n += (dots & r) == r;
  return n;
}

struct Cell {
  char32_t glyph = U' ';
  std::int8_t fg = 7, bg = 0;  // PC colours
  bool operator==(const Cell&) const = default;
};

void append_utf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void append_int(int v, std::string& out) { out += std::to_string(v); }

// SGR for a cell's colours in what the terminal can show, as the text
// screen shows them.
void append_colours(int fg, int bg, const TerminalCaps& caps, std::string& out) {
  out += "\x1b[";
  if (caps.colours >= (1 << 24)) {
    auto rgb = [&](int pc) {
      const int* v = VGA_RGB[pc];
      append_int(v[0], out);
      out += ';';
      append_int(v[1], out);
      out += ';';
      append_int(v[2], out);
    };
    out += "38;2;";
    rgb(fg);
    out += ";48;2;";
    rgb(bg);
  } else if (caps.colours >= 256) {
    out += "38;5;";
    append_int(VGA_256[fg], out);
    out += ";48;5;";
    append_int(VGA_256[bg], out);
  } else {
    const int f = ansi_of(fg), b = ansi_of(bg);
    if (caps.colours >= 16) {
      append_int(f < 8 ? 30 + f : 90 + f - 8, out);
      out += ';';
      append_int(b < 8 ? 40 + b : 100 + b - 8, out);
    } else {
      append_int(30 + (f & 7), out);
      out += ';';
      append_int(40 + (b & 7), out);
    }
  }
  out += 'm';
}

int write_to_string(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
  return 0;
}

}  // namespace

struct GraphicsView::State {
  // What was shown last; nothing when invalid.
  bool valid = false;
  bool sixel = false;
  int shown_rows = 0, shown_cols = 0;
  std::vector<Cell> cells;
  std::vector<std::uint8_t> sixel_frame;

  // libchafa's canvas for the current geometry and symbols.
  ChafaCanvas* canvas = nullptr;
  int canvas_rows = 0, canvas_cols = 0;
  TerminalCaps::Symbols canvas_symbols = TerminalCaps::Symbols::Braille;
  std::vector<std::uint8_t> rgba;
  std::vector<int> xs;
  std::vector<std::uint8_t> dots;
  std::vector<int> owner;  // per cell: the text whose character it holds, or -1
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
  void sixel_image(const GraphicsScreen& s, const TerminalCaps& caps, std::string& out);
};

// ------------------------------------------------------------------ symbols

// The picture's colour around a text's cell, the text's own colour left out:
// what the text stands on (a band under a black time, black elsewhere).
static int ground_colour(const GraphicsScreen& s, int row, int col, const TerminalCaps& caps,
                         int text_colour) {
  const int x0 = col * s.width / caps.cols, x1 = std::max(x0 + 1, (col + 1) * s.width / caps.cols);
  const int y0 = row * s.height / caps.rows,
            y1 = std::max(y0 + 1, (row + 1) * s.height / caps.rows);
  std::array<int, 16> count{};
  for (int y = y0; y < y1 && y < s.height; ++y)
    for (int x = x0; x < x1 && x < s.width; ++x)
      ++count[static_cast<std::size_t>(
          shown_colour(s, s.pixels[static_cast<std::size_t>(y * s.width + x)]))];
  count[static_cast<std::size_t>(text_colour)] = 0;
  const auto best = std::max_element(count.begin(), count.end());
  return *best == 0 ? 0 : static_cast<int>(best - count.begin());
}

void GraphicsView::State::symbols(const GraphicsScreen& s, const TerminalCaps& caps,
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
void GraphicsView::State::reduce_to_dots(const GraphicsScreen& s, int dw, int dh) {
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
ChafaCanvas* GraphicsView::State::draw_dots(const TerminalCaps& caps, int dots_x, int dots_y) {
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
void GraphicsView::State::read_cells(ChafaCanvas* cv, const TerminalCaps& caps, bool braille,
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

void GraphicsView::State::overlay_texts(const GraphicsScreen& s, const TerminalCaps& caps,
                                        std::vector<Cell>& frame) {
  const int rows = caps.rows, cols = caps.cols;
  // The texts, as characters where their pixels were, justified in their
  // box as they were drawn: the cells hold more or fewer characters than
  // the pixels did. Where the cells are too few to keep texts apart, no text
  // is shown in pieces and none hides another while there is room:
  //  - texts at different heights that would share cells take rows of their
  //    own in the order they stand in the picture, pushed down while there
  //    are rows below and up where the screen ends (a list, the lines of
  //    times under the chart);
  //  - texts of one line that would run into each other move right;
  //  - only where that leaves no room the later text stays and the texts it
  //    covers go, as they would under later drawing (so the last drawn, the
  //    cursor's read-out, always shows).
  struct Placed {
    int row = -1, first = 0, n = 0;  // n 0: not shown
    std::string_view text;
    int colour = 0;
    int lead = 0, trail = 0;  // blanks around it, shown where no text is
    int middle = 0;           // twice its height's middle in pixels
  };
  std::vector<Placed> placed(s.texts.size());
  std::vector<std::size_t> shown;
  for (std::size_t k = 0; k < s.texts.size(); ++k) {
    const GraphicsText& t = s.texts[k];
    if (t.width <= 0 || t.height <= 0) continue;
    std::string_view text = t.text;
    const std::size_t lead = text.find_first_not_of(' ');
    if (lead == std::string_view::npos) continue;
    const int n_all = static_cast<int>(text.size());
    int first = (2 * t.x + t.width) * cols / (2 * s.width) - n_all / 2;
    if (t.justify == 0) first = t.x * cols / s.width;
    if (t.justify == 2) first = (t.x + t.width) * cols / s.width - n_all;
    // Blanks at the ends take no cells from other texts.
    text = text.substr(lead, text.find_last_not_of(' ') - lead + 1);
    first += static_cast<int>(lead);
    const int n = static_cast<int>(text.size());
    const int trail = n_all - n - static_cast<int>(lead);
    const int colour = shown_colour(s, static_cast<std::uint8_t>(t.colour));
    const int row = (t.y + t.height / 2) * rows / s.height;
    if (row < 0 || row >= rows || first + n <= 0 || first >= cols) continue;
    placed[k] = {row, first, n, text, colour, static_cast<int>(lead), trail, 2 * t.y + t.height};
    shown.push_back(k);
  }
  auto side_by_side = [&](const Placed& a, const Placed& b) {
    return a.first < b.first + b.n && b.first < a.first + a.n;
  };

  // Rows in the picture's order, top to bottom and then back up. The texts
  // of one line (one height in the picture) keep one row between them.
  std::stable_sort(shown.begin(), shown.end(), [&](std::size_t a, std::size_t b) {
    return placed[a].middle < placed[b].middle;
  });
  const std::size_t n_shown = shown.size();
  auto line_end = [&](std::size_t i) {
    std::size_t j = i;
    while (j < n_shown && placed[shown[j]].middle == placed[shown[i]].middle) ++j;
    return j;
  };
  for (std::size_t i = 0; i < n_shown;) {
    const std::size_t end = line_end(i);
    int row = placed[shown[i]].row;
    for (std::size_t m = i; m < end; ++m)
      for (std::size_t j = 0; j < i; ++j)
        if (side_by_side(placed[shown[j]], placed[shown[m]]))
          row = std::max(row, placed[shown[j]].row + 1);
    for (std::size_t m = i; m < end; ++m) placed[shown[m]].row = row;
    i = end;
  }
  for (std::size_t end = n_shown; end > 0;) {
    std::size_t i = end - 1;
    while (i > 0 && placed[shown[i - 1]].middle == placed[shown[end - 1]].middle) --i;
    int row = std::min(placed[shown[i]].row, rows - 1);
    for (std::size_t m = i; m < end; ++m)
      for (std::size_t j = end; j < n_shown; ++j)
        if (side_by_side(placed[shown[j]], placed[shown[m]]))
          row = std::min(row, placed[shown[j]].row - 1);
    for (std::size_t m = i; m < end; ++m) placed[shown[m]].row = std::max(row, 0);
    end = i;
  }

  // Texts of one row that run into each other or touch, left to right: the
  // right one moves on past the left one and a blank where the row has room.
  std::sort(shown.begin(), shown.end(), [&](std::size_t a, std::size_t b) {
    const Placed &pa = placed[a], &pb = placed[b];
    return pa.row != pb.row ? pa.row < pb.row : pa.first != pb.first ? pa.first < pb.first : a < b;
  });
  for (std::size_t i = 1; i < shown.size(); ++i) {
    const Placed& left = placed[shown[i - 1]];
    Placed& p = placed[shown[i]];
    const int past = left.first + left.n + 1;
    if (left.row == p.row && p.first < past && p.first + p.n > left.first && past + p.n <= cols)
      p.first = past;
  }

  // What still shares cells: the later text stays.
  owner.assign(static_cast<std::size_t>(rows * cols), -1);
  for (std::size_t k = 0; k < placed.size(); ++k) {
    Placed& p = placed[k];
    if (p.n == 0) continue;
    const int c0 = std::max(p.first, 0), c1 = std::min(p.first + p.n, cols);
    for (int c = c0; c < c1; ++c) {
      const int other = owner[static_cast<std::size_t>(p.row * cols + c)];
      if (other < 0) continue;
      Placed& o = placed[static_cast<std::size_t>(other)];
      for (int oc = std::max(o.first, 0); oc < std::min(o.first + o.n, cols); ++oc)
        owner[static_cast<std::size_t>(o.row * cols + oc)] = -1;
      o.n = 0;
    }
    for (int c = c0; c < c1; ++c) owner[static_cast<std::size_t>(p.row * cols + c)] = static_cast<int>(k);
  }
  for (const Placed& p : placed) {
    if (p.n == 0) continue;
    for (int i = -p.lead; i < p.n + p.trail; ++i) {
      const int c = p.first + i;
      if (c < 0 || c >= cols) continue;
      const bool blank = i < 0 || i >= p.n;
      if (blank && owner[static_cast<std::size_t>(p.row * cols + c)] >= 0) continue;
      Cell& cell = frame[static_cast<std::size_t>(p.row * cols + c)];
      cell.glyph = blank ? U' '
                         : platform::cp437_to_unicode(
                               static_cast<std::uint8_t>(p.text[static_cast<std::size_t>(i)]));
      cell.bg = static_cast<std::int8_t>(ground_colour(s, p.row, c, caps, p.colour));
      cell.fg = static_cast<std::int8_t>(p.colour);
      if (cell.fg == cell.bg) cell.fg = cell.bg == 0 || cell.bg == 1 || cell.bg == 4 ? 15 : 0;
    }
  }
}

// Sends the cells that differ from what is shown (all of them after a
// change of size or mode), and keeps the frame as what is shown.
void GraphicsView::State::send_changes(std::vector<Cell>&& frame, const TerminalCaps& caps,
                                       std::string& out) {
  const int rows = caps.rows, cols = caps.cols;
  const bool full = !valid || sixel || shown_rows != rows || shown_cols != cols;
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
  sixel = false;
  valid = true;
}

// -------------------------------------------------------------------- sixel

void GraphicsView::State::sixel_image(const GraphicsScreen& s, const TerminalCaps& caps,
                                      std::string& out) {
  // The whole terminal but its last row, so the image never scrolls it; at
  // the picture's own size when the terminal keeps its pixel size to itself.
  int w = s.width, h = s.bios_mode == 6 ? s.height * 2 : s.height;
  if (caps.pixel_width > 0 && caps.pixel_height > 0 && caps.rows > 1) {
    w = caps.pixel_width;
    h = caps.pixel_height - caps.pixel_height / caps.rows;
  }
  h -= h % 6;
  if (w <= 0 || h <= 0) return;
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const int sy = y * s.height / h;
    for (int x = 0; x < w; ++x)
      frame[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(
          shown_colour(s, s.pixels[static_cast<std::size_t>(sy * s.width + x * s.width / w)]));
  }
  if (valid && sixel && frame == sixel_frame && shown_rows == caps.rows &&
      shown_cols == caps.cols)
    return;

  std::array<unsigned char, 16 * 3> palette;
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = static_cast<unsigned char>(VGA_RGB[i / 3][i % 3]);
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  std::string image;
  if (SIXEL_SUCCEEDED(sixel_output_new(&output, write_to_string, &image, nullptr)) &&
      SIXEL_SUCCEEDED(sixel_dither_new(&dither, 16, nullptr))) {
    sixel_dither_set_palette(dither, palette.data());
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    if (SIXEL_SUCCEEDED(sixel_encode(frame.data(), w, h, 8, dither, output))) {
      // The image covers what it showed before; only a first one (or one
      // after symbols or a text screen) clears what else is there.
      out += (valid && sixel) ? "\x1b[0m\x1b[H" : "\x1b[0m\x1b[2J\x1b[H";
      out += image;
      out += "\x1b[0m";
      sixel_frame = std::move(frame);
      shown_rows = caps.rows;
      shown_cols = caps.cols;
      sixel = true;
      valid = true;
    }
  }
  if (dither) sixel_dither_unref(dither);
  if (output) sixel_output_unref(output);
}

// --------------------------------------------------------------------- view

GraphicsView::GraphicsView() : state_(new State) {}
GraphicsView::~GraphicsView() { delete state_; }

void GraphicsView::invalidate() { state_->valid = false; }

void GraphicsView::render(const GraphicsScreen& screen, const TerminalCaps& caps, std::string& out) {
  if (!screen.active || screen.width <= 0 || screen.height <= 0 || caps.rows <= 0 ||
      caps.cols <= 0 ||
      screen.pixels.size() != static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height))
    return;
  if (caps.sixel) {
    state_->sixel_image(screen, caps, out);
    return;
  }
  // More cells than pixels show nothing more and would only cost memory.
  TerminalCaps cells = caps;
  cells.rows = std::min(caps.rows, screen.height);
  cells.cols = std::min(caps.cols, screen.width);
  state_->symbols(screen, cells, out);
}

}  // namespace platform::terminal

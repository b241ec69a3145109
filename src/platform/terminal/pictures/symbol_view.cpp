// The graphics screen in symbols. Every cell stands for a block of pixels and
// shows them as the dots of one symbol (2x4 braille dots or 2x2 block
// quarters) in one ink colour, each dot lit where any of its pixels has
// a colour: so a one-pixel line keeps its dots. Filled areas (the bands under
// the chart) are not dots but the cells' background colour: thin lines never
// make a solid cell, and areas read as areas even where a cell is as tall as
// the area. The texts the graphics library drew come as characters over the
// picture; a row of texts that stands in a band carries that band, so the
// band and its texts stay together when the texts had to move to a row of
// their own. Frames are sent as the cells that changed since the last one.
#include "platform/terminal/pictures/symbol_view.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/shown_cells.h"
#include "platform/terminal/escape/escape_writer.h"
#include "platform/terminal/pictures/pixel_runs.h"
#include "platform/terminal/pictures/text_overlay.h"

namespace platform::terminal {

namespace {

// A run of one colour at least this many pixels wide and tall is an area.
constexpr int AREA_MIN = 4;
constexpr std::uint8_t CLAIMED = 0x80;  // an area pixel drawn with a row of texts
constexpr std::uint8_t COLOUR = 0x0F;

// The symbol for a pattern of lit dots, bit (row * 2 + column).
char32_t quadrant(unsigned bits) {
  static constexpr char32_t GLYPHS[16] = {U' ',      U'\u2598', U'\u259D', U'\u2580',
                                          U'\u2596', U'\u258C', U'\u259E', U'\u259B',
                                          U'\u2597', U'\u259A', U'\u2590', U'\u259C',
                                          U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
  return GLYPHS[bits & 15];
}

char32_t braille(unsigned bits_by_row) {
  // Dots 1-3 and 4-6 run down the columns, 7 and 8 are the bottom row.
  static constexpr unsigned DOT[8] = {0x01, 0x08, 0x02, 0x10, 0x04, 0x20, 0x40, 0x80};
  unsigned b = 0;
  for (int i = 0; i < 8; ++i)
    if (bits_by_row >> i & 1) b |= DOT[i];
  return b == 0 ? U' ' : static_cast<char32_t>(0x2800 + b);
}

}  // namespace

struct SymbolView::State {
  // What was shown last.
  ShownCells<Cell> shown;
  TerminalCaps::Symbols shown_symbols = TerminalCaps::Symbols::Braille;
  // The picture's own cells of the last frame, before texts and bands: a
  // cell whose pixels did not change keeps its symbol.
  std::vector<Cell> symbol_cells;
  std::vector<bool> was_painted;

  // Per pixel of the picture (never per cell's worth of pixels): the shown
  // colours with the texts' own pixels taken out, and the colour of the area
  // each belongs to (0: none), CLAIMED where a row of texts shows it; each
  // also as it was for the last frame.
  std::vector<std::uint8_t> picture, area, last_picture, last_area;
  std::vector<bool> area_rows;    // pixel rows with area pixels
  std::vector<int> col_of_x;     // the cell column of each pixel column
  std::vector<TextCell> text_cells;
  std::vector<int> text_rows;  // per row: cells of texts on it

  // Pixel columns and rows of cell column c and row r: [xs[c], xs[c+1]).
  std::vector<int> xs, ys;

  void render(const GraphicsScreen& s, const TerminalCaps& caps, std::string& out);
  void mark_changed(int w, int h, int cols, std::vector<bool>& dirty) const;
  void clean_picture(const GraphicsScreen& s);
  void find_areas(int w, int h);
  void bands_with_texts(const GraphicsScreen& s, int rows, int cols, std::vector<Cell>& frame,
                        std::vector<bool>& painted);
  Cell symbol_cell(int w, int r, int c, TerminalCaps::Symbols symbols) const;
  void send_changes(const std::vector<Cell>& frame, const TerminalCaps& caps, std::string& out);
};

// The shown colours, and in each text's box its own colour replaced by what
// lies around it in that pixel column: the texts come as characters, and a
// black time cut out of a band leaves the band whole.
void SymbolView::State::clean_picture(const GraphicsScreen& s) {
  const int w = s.width, h = s.height;
  shown_colours(s, picture);
  for (const GraphicsText& t : s.texts) {
    const std::uint8_t ink = static_cast<std::uint8_t>(shown_colour(s, static_cast<std::uint8_t>(t.colour)));
    const int x0 = std::max(t.x, 0), x1 = std::min(t.x + t.width, w);
    const int y0 = std::max(t.y, 0), y1 = std::min(t.y + t.height, h);
    if (x0 >= x1 || y0 >= y1) continue;
    for (int x = x0; x < x1; ++x) {
      // What lies just above and below the box, where both agree (a band
      // around a time, black around a label); else the commonest colour
      // in the box that is not the ink, else black.
      const int above = y0 > 0 ? picture[static_cast<std::size_t>((y0 - 1) * w + x)] : -1;
      const int below = y1 < h ? picture[static_cast<std::size_t>(y1 * w + x)] : -1;
      int ground = above >= 0 && (above == below || below < 0) ? above : below >= 0 && above < 0 ? below : -1;
      if (ground < 0) {
        std::array<int, 16> count{};
        for (int y = y0; y < y1; ++y) ++count[picture[static_cast<std::size_t>(y * w + x)]];
        count[ink] = 0;
        ground = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
        if (count[static_cast<std::size_t>(ground)] == 0) ground = 0;
      }
      if (ground == ink) ground = 0;
      for (int y = y0; y < y1; ++y) {
        std::uint8_t& p = picture[static_cast<std::size_t>(y * w + x)];
        if (p == ink) p = static_cast<std::uint8_t>(ground);
      }
    }
  }
}

// Pixels in a run of one colour at least AREA_MIN long both across and down.
// Only runs across of that length are looked at further, so the black that
// is most of a picture costs one look at eight pixels at a time.
void SymbolView::State::find_areas(int w, int h) {
  const std::size_t width = static_cast<std::size_t>(w);
  const std::uint8_t* p = picture.data();
  area.assign(picture.size(), 0);
  area_rows.assign(static_cast<std::size_t>(h), false);
  for (int y = 0; y < h; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * width;
    const std::uint8_t* row = p + at;
    for (std::size_t x = first_difference(row, nullptr, 0, width); x < width;) {
      const std::uint8_t c = row[x];
      std::size_t e = x + 1;
      while (e < width && row[e] == c) ++e;
      if (e - x >= static_cast<std::size_t>(AREA_MIN))
        for (std::size_t k = x; k < e; ++k) {
          int n = 1;
          for (int d = 1; d < AREA_MIN && y - d >= 0 && row[k - static_cast<std::size_t>(d) * width] == c; ++d) ++n;
          for (int d = 1; d < AREA_MIN && y + d < h && row[k + static_cast<std::size_t>(d) * width] == c; ++d) ++n;
          if (n >= AREA_MIN) {
            area[at + k] = c;
            area_rows[static_cast<std::size_t>(y)] = true;
          }
        }
      x = e < width && row[e] == 0 ? first_difference(row, nullptr, e, width) : e;
    }
  }
}

// A row of texts whose boxes stand in an area shows that area as the
// background of its cells, across the row, and the rows next to it that
// hold no texts and that the area mostly covers show it too. Those area
// pixels are then drawn nowhere else.
void SymbolView::State::bands_with_texts(const GraphicsScreen& s, int rows, int cols,
                                         std::vector<Cell>& frame, std::vector<bool>& painted) {
  const int w = s.width;
  // The rows of texts, each with the pixel rows its texts' boxes span.
  struct Line {
    int row, y0, y1;
  };
  std::vector<Line> lines;
  for (const TextCell& t : text_cells) {
    const GraphicsText& g = s.texts[static_cast<std::size_t>(t.text)];
    const int y0 = std::max(g.y, 0), y1 = std::min(g.y + g.height, s.height);
    if (y0 >= y1) continue;
    auto same = [&](const Line& l) { return l.row == t.row && l.y0 == y0 && l.y1 == y1; };
    if (std::find_if(lines.begin(), lines.end(), same) == lines.end()) lines.push_back({t.row, y0, y1});
  }
  for (const Line& line : lines) {
    if (std::find(area_rows.begin() + line.y0, area_rows.begin() + line.y1, true) ==
        area_rows.begin() + line.y1)
      continue;
    for (int c = 0; c < cols; ++c) {
      const std::size_t i = static_cast<std::size_t>(line.row * cols + c);
      if (painted[i]) continue;
      const int x0 = xs[static_cast<std::size_t>(c)], x1 = xs[static_cast<std::size_t>(c) + 1];
      std::array<int, 16> count{};
      for (int y = line.y0; y < line.y1; ++y)
        for (int x = x0; x < x1; ++x) ++count[area[static_cast<std::size_t>(y * w + x)] & COLOUR];
      count[0] = 0;
      const int k = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
      if (count[static_cast<std::size_t>(k)] == 0) continue;
      // The area's pixels in these columns that join the texts' rows: drawn
      // here or, at its ragged ends, not at all.
      int top = s.height, bottom = 0;
      for (int x = x0; x < x1; ++x) {
        auto in_area = [&](int y) { return (area[static_cast<std::size_t>(y * w + x)] & COLOUR) == k; };
        int y = line.y0;
        while (y < line.y1 && !in_area(y)) ++y;
        if (y == line.y1) continue;
        int a = y, b = y;
        while (a > 0 && in_area(a - 1)) --a;
        while (b + 1 < s.height && in_area(b + 1)) ++b;
        for (int yy = a; yy <= b; ++yy) area[static_cast<std::size_t>(yy * w + x)] |= CLAIMED;
        top = std::min(top, a);
        bottom = std::max(bottom, b + 1);
      }
      if (2 * count[static_cast<std::size_t>(k)] < (line.y1 - line.y0) * (x1 - x0)) continue;
      frame[i] = Cell{U' ', static_cast<std::int8_t>(k), static_cast<std::int8_t>(k)};
      painted[i] = true;
      // Rows beside it, while free of texts and more than half covered by
      // the area (a row it shares half and half with another is neither's).
      for (int dir : {-1, 1})
        for (int r = line.row + dir; r >= 0 && r < rows; r += dir) {
          const std::size_t j = static_cast<std::size_t>(r * cols + c);
          if (text_rows[static_cast<std::size_t>(r)] > 0 || painted[j]) break;
          const int cy0 = std::max(ys[static_cast<std::size_t>(r)], top);
          const int cy1 = std::min(ys[static_cast<std::size_t>(r) + 1], bottom);
          int n = 0;
          for (int y = cy0; y < cy1; ++y)
            for (int x = x0; x < x1; ++x) n += area[static_cast<std::size_t>(y * w + x)] == (k | CLAIMED);
          const int cell_pixels =
              (ys[static_cast<std::size_t>(r) + 1] - ys[static_cast<std::size_t>(r)]) * (x1 - x0);
          if (2 * n <= cell_pixels) break;
          frame[j] = frame[i];
          painted[j] = true;
        }
    }
  }
}

// A cell of the picture: an area that covers half of it or more is its
// background; every other pixel with a colour lights the dot it falls in,
// all dots in the commonest of their colours.
Cell SymbolView::State::symbol_cell(int w, int r, int c, TerminalCaps::Symbols symbols) const {
  const int dots_y = symbols == TerminalCaps::Symbols::Braille ? 4 : 2;
  const int x0 = xs[static_cast<std::size_t>(c)], x1 = xs[static_cast<std::size_t>(c) + 1];
  const int y0 = ys[static_cast<std::size_t>(r)], y1 = ys[static_cast<std::size_t>(r) + 1];
  std::array<int, 16> areas{};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t a = area[static_cast<std::size_t>(y * w + x)];
      if (a != 0 && !(a & CLAIMED)) ++areas[a];
    }
  const int k = static_cast<int>(std::max_element(areas.begin(), areas.end()) - areas.begin());
  const int bg = 2 * areas[static_cast<std::size_t>(k)] >= (y1 - y0) * (x1 - x0) ? k : 0;

  unsigned bits = 0;
  std::array<int, 16> ink{};
  for (int dy = 0; dy < dots_y; ++dy) {
    const int py0 = y0 + (y1 - y0) * dy / dots_y;
    const int py1 = std::max(py0 + 1, y0 + (y1 - y0) * (dy + 1) / dots_y);
    for (int dx = 0; dx < 2; ++dx) {
      const int px0 = x0 + (x1 - x0) * dx / 2, px1 = std::max(px0 + 1, x0 + (x1 - x0) * (dx + 1) / 2);
      bool lit = false;
      for (int y = py0; y < py1 && y < y1; ++y)
        for (int x = px0; x < px1 && x < x1; ++x) {
          const std::size_t i = static_cast<std::size_t>(y * w + x);
          const std::uint8_t a = area[i];
          if (a & CLAIMED) continue;
          if (bg != 0 && a == bg) continue;  // the background shows it
          const std::uint8_t p = picture[i];
          if (p == 0) continue;
          ++ink[p];
          lit = true;
        }
      if (lit) bits |= 1u << (dy * 2 + dx);
    }
  }
  Cell cell;
  cell.bg = static_cast<std::int8_t>(bg);
  if (bits == 0) {
    cell.glyph = U' ';
    cell.fg = cell.bg;
    return cell;
  }
  int fg = static_cast<int>(std::max_element(ink.begin(), ink.end()) - ink.begin());
  if (fg == bg) fg = bg == 0 || bg == 1 || bg == 4 ? 15 : 0;
  cell.fg = static_cast<std::int8_t>(fg);
  cell.glyph = symbols == TerminalCaps::Symbols::Braille ? braille(bits) : quadrant(bits);
  // All four quarters lit by lines alone would be a solid block where the
  // picture has none: a shade says "lines" instead.
  if (cell.glyph == U'\u2588') cell.glyph = U'\u2592';
  return cell;
}

// The cells whose pixels or area pixels differ from the last frame's.
void SymbolView::State::mark_changed(int w, int h, int cols, std::vector<bool>& dirty) const {
  for (int y = 0; y < h; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    const std::size_t len = static_cast<std::size_t>(w);
    if (std::equal(picture.begin() + static_cast<std::ptrdiff_t>(at),
                   picture.begin() + static_cast<std::ptrdiff_t>(at + len),
                   last_picture.begin() + static_cast<std::ptrdiff_t>(at)) &&
        std::equal(area.begin() + static_cast<std::ptrdiff_t>(at), area.begin() + static_cast<std::ptrdiff_t>(at + len),
                   last_area.begin() + static_cast<std::ptrdiff_t>(at)))
      continue;
    const int r = static_cast<int>(std::upper_bound(ys.begin(), ys.end(), y) - ys.begin()) - 1;
    auto mark = [&](const std::vector<std::uint8_t>& now_all, const std::vector<std::uint8_t>& then_all) {
      const std::uint8_t *now = now_all.data() + at, *then = then_all.data() + at;
      for (std::size_t x = first_difference(now, then, 0, len); x < len;) {
        std::size_t e = x + 1;
        while (e < len && now[e] != then[e]) ++e;
        for (std::size_t k = x; k < e; ++k) dirty[static_cast<std::size_t>(r * cols + col_of_x[k])] = true;
        x = first_difference(now, then, e, len);
      }
    };
    mark(picture, last_picture);
    mark(area, last_area);
  }
}

void SymbolView::State::render(const GraphicsScreen& s, const TerminalCaps& caps, std::string& out) {
  const int rows = caps.rows, cols = caps.cols, w = s.width, h = s.height;
  const bool same_grid = shown.valid() && shown.rows() == rows && shown.cols() == cols && shown_symbols == caps.symbols &&
                         last_picture.size() == s.pixels.size() && !xs.empty() && xs.back() == w &&
                         ys.back() == h;
  if (!same_grid) {
    xs.resize(static_cast<std::size_t>(cols) + 1);
    ys.resize(static_cast<std::size_t>(rows) + 1);
    for (int c = 0; c <= cols; ++c) xs[static_cast<std::size_t>(c)] = c * w / cols;
    for (int r = 0; r <= rows; ++r) ys[static_cast<std::size_t>(r)] = r * h / rows;
    col_of_x.resize(static_cast<std::size_t>(w));
    for (int c = 0; c < cols; ++c)
      for (int x = xs[static_cast<std::size_t>(c)]; x < xs[static_cast<std::size_t>(c) + 1]; ++x)
        col_of_x[static_cast<std::size_t>(x)] = c;
  }

  picture.swap(last_picture);
  area.swap(last_area);
  clean_picture(s);
  find_areas(w, h);
  text_cells.clear();
  place_texts(s, rows, cols, text_cells);
  text_rows.assign(static_cast<std::size_t>(rows), 0);
  for (const TextCell& t : text_cells) ++text_rows[static_cast<std::size_t>(t.row)];

  const std::size_t n = static_cast<std::size_t>(rows * cols);
  std::vector<Cell> frame(n);
  std::vector<bool> painted(n, false);
  bands_with_texts(s, rows, cols, frame, painted);
  std::vector<bool> dirty(n, !same_grid);
  if (same_grid) mark_changed(w, h, cols, dirty);
  symbol_cells.resize(n);
  was_painted.resize(n, true);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * cols + c);
      if (painted[i]) {
        was_painted[i] = true;
        continue;
      }
      if (dirty[i] || was_painted[i]) symbol_cells[i] = symbol_cell(w, r, c, caps.symbols);
      was_painted[i] = false;
      frame[i] = symbol_cells[i];
    }
  for (const TextCell& t : text_cells) {
    Cell& cell = frame[static_cast<std::size_t>(t.row * cols + t.col)];
    Cell text = t.cell;
    // A text's blanks in a band show the band.
    if (painted[static_cast<std::size_t>(t.row * cols + t.col)] && text.glyph == U' ') text.bg = cell.bg;
    cell = text;
  }
  send_changes(frame, caps, out);
  shown_symbols = caps.symbols;
}

// Sends the cells that differ from what is shown (all of them after a
// change of size or mode), and keeps the frame as what is shown.
void SymbolView::State::send_changes(const std::vector<Cell>& frame, const TerminalCaps& caps,
                                     std::string& out) {
  const int rows = caps.rows, cols = caps.cols;
  shown.resize(rows, cols);
  int fg = -1, bg = -1, at = -1;  // colours in effect, the cell the cursor is at
  for (int i = 0; i < rows * cols; ++i) {
    const Cell& cell = frame[static_cast<std::size_t>(i)];
    if (!shown.update(static_cast<std::size_t>(i), cell)) continue;
    if (at < 0) append_move_to(i / cols, i % cols, out);
    else if (at != i) append_move_from(at / cols, at % cols, i / cols, i % cols, out);
    if (cell.fg != fg || cell.bg != bg) {
      append_colours_from(fg, bg, cell.fg, cell.bg, caps.depth, out);
      fg = cell.fg, bg = cell.bg;
    }
    append_utf8(cell.glyph, out);
    at = (i + 1) % cols == 0 ? -1 : i + 1;  // no wrap is assumed past the last column
  }
  if (fg != -1) append_default_colours(out);
  shown.drawn();
}

// ---------------------------------------------------------------------- view

SymbolView::SymbolView() : state_(std::make_unique<State>()) {}
SymbolView::~SymbolView() = default;

void SymbolView::invalidate() { state_->shown.invalidate(); }

void SymbolView::render(const GraphicsScreen& screen, const TerminalCaps& caps, std::string& out) {
  state_->render(screen, caps, out);
}

}  // namespace platform::terminal

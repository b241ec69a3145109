// The graphics screen as real pixels. The framebuffer is scaled to the
// terminal's own pixels here, so every protocol shows it at one pixel per
// terminal pixel and no line is lost to the terminal's scaling. Images go
// out on whole cells: sixel and iTerm2 paint cells over what they showed,
// kitty keeps fixed tiles of the image under their own ids, each replaced
// whole or written into in part (a frame edit), so images never pile up.
#include "platform/terminal/pictures/pixel_view.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/line_walk.h"
#include "platform/palette.h"
#include "platform/shown_cells.h"
#include "platform/terminal/encoders/image_encoder.h"
#include "platform/terminal/escape/escape_writer.h"
#include "platform/terminal/pictures/pixel_runs.h"
#include "platform/terminal/pictures/text_overlay.h"
#include "platform/terminal/probe/probe.h"

namespace platform::terminal {

namespace {

// kitty tiles: columns of this many cells, each image id KITTY_FIRST_ID + its
// number.
constexpr int KITTY_TILE_COLS = 16;
constexpr int KITTY_FIRST_ID = 7100;
// A text shown smaller than this many pixels high is written as characters.
constexpr int LEGIBLE_TEXT_HEIGHT = 8;
// Changes further apart than this many cells go out as two images.
constexpr int STRIP_GAP_CELLS = 2;
// PNG images of this many pixels in all are made by up to this many
// threads.
constexpr long long SHARED_PIXELS = 1 << 18;
constexpr unsigned MOST_THREADS = 4;

}  // namespace

namespace {

// The strongest colour of a block of shown colours: any over black, then the
// commonest, the first met on a tie.
std::uint8_t strongest(const std::vector<std::uint8_t>& shown, int width, int x0, int x1, int y0,
                       int y1) {
  if (x1 - x0 == 1 && y1 - y0 == 1) return shown[static_cast<std::size_t>(y0 * width + x0)];
  std::array<std::uint16_t, 16> count{};
  std::uint16_t best = 0;
  std::uint8_t colour = 0;
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = shown.data() + static_cast<std::size_t>(y * width);
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t c = row[x];
      if (c != 0 && ++count[c] > best) best = count[c], colour = c;
    }
  }
  return colour;
}

// Enlarged or at its own size a text reads as it did on the PC; reduced,
// it is written as characters once it comes out too small.
bool as_characters(const GraphicsText& t, const PictureFit& fit, const GraphicsScreen& s) {
  return fit.texts_as_characters && t.width > 0 && t.height > 0 &&
         static_cast<long long>(t.height) * fit.picture_height <
             static_cast<long long>(LEGIBLE_TEXT_HEIGHT) * s.height;
}

// The solid box a text written as characters stands in (a band under a
// time): its columns, and its colour.
struct TextBand {
  int text = -1;  // in the picture's texts
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  std::uint8_t colour = 0;
};

// Whether most of the n pixels from at, step apart, are of colour c.
bool mostly(const std::vector<std::uint8_t>& p, std::size_t at, std::size_t step, int n, std::uint8_t c) {
  int k = 0;
  for (int i = 0; i < n; ++i) k += p[at + static_cast<std::size_t>(i) * step] == c;
  return 2 * k > n;
}

// Takes the box of colour ground around a text's box [x0, x1) x [y0, y1)
// out of the picture (black instead): the text's cells carry it, on the row
// the text goes to, so that it shows neither on a row of other texts nor
// cut in two. A box is at most twice the text's height.
TextBand take_band(std::vector<std::uint8_t>& p, int w, int h, int x0, int x1, int y0, int y1,
                   std::uint8_t ground) {
  const auto at = [w](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  };
  const auto uw = static_cast<std::size_t>(w);
  while (x0 > 0 && mostly(p, at(x0 - 1, y0), uw, y1 - y0, ground)) --x0;
  while (x1 < w && mostly(p, at(x1, y0), uw, y1 - y0, ground)) ++x1;
  const int most = 2 * (y1 - y0);
  while (y0 > 0 && y1 - y0 < most && mostly(p, at(x0, y0 - 1), 1, x1 - x0, ground)) --y0;
  while (y1 < h && y1 - y0 < most && mostly(p, at(x0, y1), 1, x1 - x0, ground)) ++y1;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (p[at(x, y)] == ground) p[at(x, y)] = 0;
  return {-1, x0, x1, y0, y1, ground};
}

// Texts written as characters on other rows than their pixels stood on:
// the lines that lead to them end on those rows, as they ended beside their
// pixels. The old last stretches go (black where they were, but where a line
// of another kind crosses them), the new ones are drawn in their colour.
// Whether any moved.
bool move_leaders(GraphicsScreen& picture, const PictureFit& fit, const std::vector<TextCell>& placed) {
  const int w = picture.width, h = picture.height;
  if (fit.picture_height <= 0 ||
      std::none_of(picture.texts.begin(), picture.texts.end(), [](const GraphicsText& t) { return t.leader; }))
    return false;
  struct Move {
    GraphicsText::Leader from;
    int dy;
  };
  std::vector<Move> moves;
  for (std::size_t k = 0; k < picture.texts.size(); ++k) {
    const GraphicsText& t = picture.texts[k];
    const auto on = std::find_if(placed.begin(), placed.end(),
                                 [&](const TextCell& c) { return c.text == static_cast<int>(k); });
    if (!t.leader || on == placed.end()) continue;
    // The middle of its row, in the screen's pixels.
    const long long image_y = static_cast<long long>(on->row) * fit.cell_height + fit.cell_height / 2 - fit.picture_y;
    const int dy = static_cast<int>(image_y * h / fit.picture_height) - (t.y + t.height / 2);
    if (dy != 0) moves.push_back({*t.leader, dy});
  }
  if (moves.empty()) return false;
  const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
  const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x); };
  std::vector<char> old(picture.pixels.size(), 0);
  for (const Move& m : moves)
    walk_line(m.from.x0, m.from.y0, m.from.x1, m.from.y1, [&](int x, int y, bool) {
      if (inside(x, y)) old[at(x, y)] = 1;
    });
  for (const Move& m : moves) {
    const std::uint8_t colour = shown_colour(picture, m.from.colour);
    const auto other = [&](int x, int y) { return inside(x, y) && !old[at(x, y)] && picture.pixels[at(x, y)] == colour; };
    walk_line(m.from.x0, m.from.y0, m.from.x1, m.from.y1, [&](int x, int y, bool) {
      if (!inside(x, y) || picture.pixels[at(x, y)] != colour) return;
      if (other(x - 1, y) || other(x + 1, y) || other(x, y - 1) || other(x, y + 1)) return;
      picture.pixels[at(x, y)] = 0;
    });
  }
  for (const Move& m : moves) {
    const std::uint8_t colour = shown_colour(picture, m.from.colour);
    walk_line(m.from.x0, m.from.y0, m.from.x1, std::clamp(m.from.y1 + m.dy, 0, h - 1), [&](int x, int y, bool) {
      if (inside(x, y)) picture.pixels[at(x, y)] = colour;
    });
  }
  return true;
}

// The screen as the image shows it: its shown colours, and the texts
// written as characters taken out of the picture, each text's ink replaced
// by what it stands on (the commonest other colour of its box), so that no
// unreadable copy of a text peeks out beside its characters, and the band
// it stands in taken out with it (into bands, where given). The texts so
// written are kept in picture.texts and placed on the image's cells, and
// the lines that lead to them end beside their rows.
void picture_of(const GraphicsScreen& s, const PictureFit& fit, GraphicsScreen& picture,
                std::vector<TextCell>& placed, std::vector<TextBand>* bands = nullptr) {
  picture.active = s.active;
  picture.width = s.width;
  picture.height = s.height;
  picture.bios_mode = s.bios_mode;
  shown_colours(s, picture.pixels);
  picture.texts.clear();
  struct Box {
    int x0, x1, y0, y1;
    std::uint8_t ground;  // 0: black, or none
  };
  std::vector<Box> boxes;
  for (const GraphicsText& t : s.texts) {
    if (!as_characters(t, fit, s)) continue;
    picture.texts.push_back(t);
    Box& box = boxes.emplace_back(Box{std::max(t.x, 0), std::min(t.x + t.width, s.width), std::max(t.y, 0),
                                      std::min(t.y + t.height, s.height), 0});
    if (box.x0 >= box.x1 || box.y0 >= box.y1) continue;
    const std::uint8_t ink = static_cast<std::uint8_t>(shown_colour(s, static_cast<std::uint8_t>(t.colour)));
    std::array<int, 16> count{};
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) ++count[picture.pixels[static_cast<std::size_t>(y * s.width + x)]];
    count[ink] = 0;
    const auto ground = static_cast<std::uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
    if (count[ground]) box.ground = ground;
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) {
        std::uint8_t& p = picture.pixels[static_cast<std::size_t>(y * s.width + x)];
        if (p == ink) p = box.ground;
      }
  }
  // Then, with every text's ink gone, the bands they stand in. A second text
  // on a band already taken out (the set time after the rise time) stands
  // on it too.
  std::vector<TextBand> taken;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    if (b.ground == 0 || b.x0 >= b.x1 || b.y0 >= b.y1) continue;
    const auto on_taken = std::find_if(taken.begin(), taken.end(), [&](const TextBand& band) {
      return b.x0 < band.x1 && band.x0 < b.x1 && b.y0 < band.y1 && band.y0 < b.y1;
    });
    TextBand band = on_taken != taken.end()
                        ? *on_taken
                        : take_band(picture.pixels, s.width, s.height, b.x0, b.x1, b.y0, b.y1, b.ground);
    band.text = static_cast<int>(i);
    taken.push_back(band);
  }
  if (bands) bands->swap(taken);
  placed.clear();
  place_texts(picture, fit.rows, fit.cols, placed, fit.spare_cols);
  // Lines that moved may cross what a text stands on.
  if (move_leaders(picture, fit, placed)) ground_texts(picture, fit.cols, placed);
}

// The screen pixels [first, last) along one axis that image pixel i of a
// picture of extent pixels stands for, of screen pixels.
std::pair<int, int> block_of(int i, int screen, int extent) {
  const int first = i * screen / extent;
  return {first, std::max(first + 1, (i + 1) * screen / extent)};
}

// The image's pixels of columns x0 .. x1 - 1 of a picture of shown
// colours, row by row on demand. Each image column's block of screen columns
// is worked out once; an image row whose block is one screen row of blocks
// one column wide (an enlarged picture) is that row's pixels picked by
// column, and a copy of the row before where both stand for one screen row.
class Scaler {
 public:
  Scaler(const std::vector<std::uint8_t>& shown, int sw, int sh, const PictureFit& fit, int x0, int x1)
      : shown_(shown), sw_(sw), sh_(sh), fit_(fit), w_(x1 - x0), first_(w_), last_(0) {
    const auto uw = static_cast<std::size_t>(w_);
    s0_.assign(uw, 0);
    s1_.assign(uw, 0);
    for (int x = 0; x < w_; ++x) {
      const int i = x0 + x - fit.picture_x;
      if (i < 0 || i >= fit.picture_width) continue;
      const auto [a, b] = block_of(i, sw, fit.picture_width);
      s0_[static_cast<std::size_t>(x)] = a;
      s1_[static_cast<std::size_t>(x)] = b;
      narrow_ = narrow_ && b - a == 1;
      first_ = std::min(first_, x);
      last_ = x + 1;
    }
    // Where each column's run of columns of one block ends.
    run_end_.assign(uw, w_);
    for (int x = w_ - 1; x-- > 0;)
      run_end_[static_cast<std::size_t>(x)] =
          s0_[static_cast<std::size_t>(x)] == s0_[static_cast<std::size_t>(x) + 1] ? run_end_[static_cast<std::size_t>(x) + 1] : x + 1;
  }
  int width() const { return w_; }

  // Where row y of the image (in row, from rows()) shows in columns
  // [x0, x1) what it would show scaled from before (the picture of another
  // frame of the same size), the pixel is marked KEPT. A screen row that
  // did not change leaves its whole row so; an enlarged picture compares
  // the screen pixels each image pixel shows.
  void mark_unchanged(const std::vector<std::uint8_t>& before, int y, int x0, int x1, std::uint8_t* row) const {
    const int j = y - fit_.picture_y;
    const auto keep = [row](int a, int b) {
      if (a < b) set_bits(row, static_cast<std::size_t>(a), static_cast<std::size_t>(b), KEPT);
    };
    if (j < 0 || j >= fit_.picture_height || first_ >= last_) return keep(x0, x1);
    const int p0 = std::clamp(first_, x0, x1), p1 = std::clamp(last_, x0, x1);
    keep(x0, p0);
    keep(p1, x1);
    const auto [t0, t1] = block_of(j, sh_, fit_.picture_height);
    const auto usw = static_cast<std::size_t>(sw_);
    const std::uint8_t* now = shown_.data() + static_cast<std::size_t>(t0) * usw;
    const std::uint8_t* then = before.data() + static_cast<std::size_t>(t0) * usw;
    if (std::equal(now, now + static_cast<std::size_t>(t1 - t0) * usw, then)) return keep(p0, p1);
    if (narrow_ && t1 - t0 == 1) {
      // Each screen pixel once, for the image pixels that repeat it.
      for (int x = p0; x < p1;) {
        const int from = s0_[static_cast<std::size_t>(x)];
        const int end = std::min(run_end_[static_cast<std::size_t>(x)], p1);
        if (now[from] == then[from]) keep(x, end);
        x = end;
      }
      return;
    }
    for (int x = p0; x < p1; ++x)
      if (row[x] == strongest(before, sw_, s0_[static_cast<std::size_t>(x)], s1_[static_cast<std::size_t>(x)], t0, t1))
        row[x] |= KEPT;
  }

  // Rows y0 .. y1 - 1 of the image into out, width() pixels each.
  void rows(int y0, int y1, std::uint8_t* out) const {
    const auto uw = static_cast<std::size_t>(w_);
    const int ph = fit_.picture_height;
    int last_t0 = -1, last_t1 = -1;
    for (int y = y0; y < y1; ++y) {
      std::uint8_t* row = out + static_cast<std::size_t>(y - y0) * uw;
      const int j = y - fit_.picture_y;
      if (j < 0 || j >= ph || first_ >= last_) {
        std::fill_n(row, uw, std::uint8_t{0});
        last_t0 = -1;
        continue;
      }
      const auto [t0, t1] = block_of(j, sh_, ph);
      if (t0 == last_t0 && t1 == last_t1) {
        std::copy_n(row - uw, uw, row);
        continue;
      }
      last_t0 = t0, last_t1 = t1;
      std::fill_n(row, first_, std::uint8_t{0});
      std::fill(row + last_, row + w_, std::uint8_t{0});
      if (narrow_ && t1 - t0 == 1) {
        const std::uint8_t* from = shown_.data() + static_cast<std::size_t>(t0) * static_cast<std::size_t>(sw_);
        for (int x = first_; x < last_; ++x) row[x] = from[s0_[static_cast<std::size_t>(x)]];
      } else {
        for (int x = first_; x < last_; ++x)
          row[x] = strongest(shown_, sw_, s0_[static_cast<std::size_t>(x)], s1_[static_cast<std::size_t>(x)], t0, t1);
      }
    }
  }

 private:
  const std::vector<std::uint8_t>& shown_;
  int sw_, sh_;
  PictureFit fit_;
  int w_;
  int first_, last_;             // the image columns that show the picture
  std::vector<int> s0_, s1_;     // each image column's screen columns
  std::vector<int> run_end_;     // where each column's run of one block ends
  bool narrow_ = true;           // every column one screen column
};

// The image's pixels of columns x0 .. x1 - 1 and rows y0 .. y1 - 1.
void scale_shown(const std::vector<std::uint8_t>& shown, int sw, int sh, const PictureFit& fit,
                 int x0, int x1, int y0, int y1, std::vector<std::uint8_t>& out) {
  const Scaler scaler(shown, sw, sh, fit, x0, x1);
  out.resize(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0));
  scaler.rows(y0, y1, out.data());
}

// For each screen column (or row), the first and last image cell column
// (or row) its pixels reach, given the picture's extent along that axis.
void cells_of(int screen, int picture, int offset, int cell, std::vector<std::pair<int, int>>& out) {
  out.assign(static_cast<std::size_t>(screen), {-1, -1});
  for (int i = 0; i < picture; ++i) {
    const auto [s0, s1] = block_of(i, screen, picture);
    const int c = (offset + i) / cell;
    for (int x = s0; x < s1; ++x) {
      auto& [first, last] = out[static_cast<std::size_t>(x)];
      if (first < 0) first = c;
      last = c;
    }
  }
}

struct CellRect {
  int c0, c1, r0, r1;  // columns c0 .. c1 - 1, rows r0 .. r1 - 1
};

// Rectangles that cover the changed cells (rows x cols, row by row): runs of
// changed columns, within each the runs of rows that changed there, and
// within those the columns again. Runs a little apart go together: an image
// costs its colours and header.
std::vector<CellRect> cover(const std::vector<char>& changed, int rows, int cols, int gap) {
  auto at = [&](int r, int c) { return changed[static_cast<std::size_t>(r * cols + c)] != 0; };
  auto column_runs = [&](int r0, int r1, int c0, int c1) {
    std::vector<std::pair<int, int>> runs;
    for (int c = c0; c < c1; ++c) {
      bool any = false;
      for (int r = r0; r < r1 && !any; ++r) any = at(r, c);
      if (!any) continue;
      if (!runs.empty() && c - runs.back().second <= gap) runs.back().second = c + 1;
      else runs.emplace_back(c, c + 1);
    }
    return runs;
  };
  std::vector<CellRect> rects;
  for (const auto& [c0, c1] : column_runs(0, rows, 0, cols)) {
    std::vector<std::pair<int, int>> row_runs;
    for (int r = 0; r < rows; ++r) {
      bool any = false;
      for (int c = c0; c < c1 && !any; ++c) any = at(r, c);
      if (!any) continue;
      if (!row_runs.empty() && r - row_runs.back().second <= gap) row_runs.back().second = r + 1;
      else row_runs.emplace_back(r, r + 1);
    }
    for (const auto& [r0, r1] : row_runs)
      for (const auto& [d0, d1] : column_runs(r0, r1, c0, c1)) rects.push_back({d0, d1, r0, r1});
  }
  return rects;
}

}  // namespace

PictureFit fit_picture(const GraphicsScreen& s, const TerminalCaps& caps) {
  PictureFit f;
  f.cell_width = caps.cell_width > 0 ? caps.cell_width : DEFAULT_CELL_WIDTH;
  f.cell_height = caps.cell_height > 0 ? caps.cell_height : DEFAULT_CELL_HEIGHT;
  // kitty places an image without moving the cursor; the others move it
  // below the image, which on the last row would scroll the screen.
  const int rows = caps.pixels == PixelProtocol::Kitty ? caps.rows : caps.rows - 1;
  if (rows <= 0 || caps.cols <= 0 || s.width <= 0 || s.height <= 0) return f;
  // Whole cells within the largest screen a real terminal has, whatever
  // size the terminal claims.
  long long aw = std::min<long long>(static_cast<long long>(caps.cols) * f.cell_width,
                                     MAX_SCREEN_PIXELS / f.cell_width * f.cell_width);
  long long ah = std::min<long long>(static_cast<long long>(rows) * f.cell_height,
                                     MAX_SCREEN_PIXELS / f.cell_height * f.cell_height);
  if (caps.pixels == PixelProtocol::Sixel) {
    // Whole cells within the largest image the terminal shows.
    if (caps.sixel_width > 0) aw = std::min<long long>(aw, caps.sixel_width / f.cell_width * f.cell_width);
    if (caps.sixel_height > 0) ah = std::min<long long>(ah, caps.sixel_height / f.cell_height * f.cell_height);
  }
  const long long pw = std::min(aw, ah * 4 / 3), ph = pw * 3 / 4;
  if (pw <= 0 || ph <= 0) return f;
  f.picture_width = static_cast<int>(pw);
  f.picture_height = static_cast<int>(ph);
  f.cols = static_cast<int>((pw + f.cell_width - 1) / f.cell_width);
  f.rows = static_cast<int>((ph + f.cell_height - 1) / f.cell_height);
  f.left = (caps.cols - f.cols) / 2;
  // Centred on the whole terminal, as far as the usable rows allow (so an
  // odd spare row goes to the bottom, which sixel leaves free).
  f.top = std::min((caps.rows - f.rows) / 2, rows - f.rows);
  f.picture_x = (f.width() - f.picture_width) / 2;
  f.picture_y = (f.height() - f.picture_height) / 2;
  f.texts_as_characters = f.picture_height < s.height;
  f.spare_cols = std::max(0, caps.cols - f.left - f.cols);
  return f;
}

void scale_picture(const GraphicsScreen& s, const PictureFit& fit, int x0, int x1,
                   std::vector<std::uint8_t>& out) {
  GraphicsScreen picture;
  std::vector<TextCell> placed;
  picture_of(s, fit, picture, placed);
  scale_shown(picture.pixels, s.width, s.height, fit, x0, x1, 0, fit.height(), out);
}

namespace {

// The colours the image's pixels of a rectangle of cells may have: black
// around the picture, those of the screen pixels they stand for, and what
// goes under the texts over them.
std::array<bool, CLEAR + 1> colours_of(const std::vector<std::uint8_t>& shown, int sw, int sh,
                                       const PictureFit& fit, PixelProtocol how, const CellRect& rect,
                                       const std::vector<Cell>& over, int over_cols) {
  std::array<bool, CLEAR + 1> used{};
  const int x0 = rect.c0 * fit.cell_width, x1 = rect.c1 * fit.cell_width;
  const int y0 = rect.r0 * fit.cell_height, y1 = rect.r1 * fit.cell_height;
  const int i0 = std::max(0, x0 - fit.picture_x), i1 = std::min(fit.picture_width, x1 - fit.picture_x);
  const int j0 = std::max(0, y0 - fit.picture_y), j1 = std::min(fit.picture_height, y1 - fit.picture_y);
  if (i0 > x0 - fit.picture_x || j0 > y0 - fit.picture_y || i1 < x1 - fit.picture_x || j1 < y1 - fit.picture_y)
    used[0] = true;
  if (i0 < i1 && j0 < j1) {
    const int s0 = block_of(i0, sw, fit.picture_width).first, s1 = block_of(i1 - 1, sw, fit.picture_width).second;
    const int t0 = block_of(j0, sh, fit.picture_height).first, t1 = block_of(j1 - 1, sh, fit.picture_height).second;
    for (int t = t0; t < t1; ++t) {
      const std::uint8_t* row = shown.data() + static_cast<std::size_t>(t) * static_cast<std::size_t>(sw);
      for (int x = s0; x < s1; ++x) used[row[x] & 15] = true;
    }
  }
  for (int row = rect.r0; row < rect.r1; ++row)
    for (int col = rect.c0; col < rect.c1; ++col) {
      const Cell& t = over[static_cast<std::size_t>(row * over_cols + col)];
      if (t.glyph != 0) used[how == PixelProtocol::Kitty ? CLEAR : static_cast<std::size_t>(t.bg & 15)] = true;
    }
  return used;
}

}  // namespace

struct PixelView::State {
  bool valid = false;
  PixelProtocol protocol = PixelProtocol::None;
  PictureFit shown_fit;
  int term_rows = 0, term_cols = 0;
  ColourDepth term_depth = ColourDepth::Mono;
  // The terminal paints a sixel image's zero bits in colour register 0.
  bool sixel_zero_black = false;
  int screen_width = 0, screen_height = 0;
  std::vector<std::uint8_t> shown;  // the screen's colours as the image shows them
  // What is written over the image, cell by cell of the image (glyph 0: none).
  ShownCells<Cell> texts;
  bool kitty_images = false;        // images of ours the terminal keeps

  GraphicsScreen next;  // the picture of this frame
  // What an image is made with: what goes out (a band of sixel, or a row of
  // cells of PNG) and kitty's and iTerm2's images, their buffers kept.
  struct Workspace {
    std::vector<std::uint8_t> region;
    PngImage png;
  };
  Workspace work;

  void render(const GraphicsScreen& s, const TerminalCaps& caps, std::string& out);
  void send_regions(const std::vector<std::uint8_t>& picture, const PictureFit& fit, PixelProtocol how,
                    const std::vector<CellRect>& rects, const std::vector<Cell>& over, int over_cols,
                    bool see_through, std::string& out);
  void send_region(const std::vector<std::uint8_t>& picture, const PictureFit& fit,
                   PixelProtocol how, const CellRect& rect, const std::vector<Cell>& over,
                   int over_cols, bool see_through, Workspace& ws, std::string& out) const;
  std::vector<std::pair<int, int>> column_cells, row_cells;
  void forget_kitty_images(std::string& out) {
    if (kitty_images) out += "\x1b_Ga=d,d=A,q=2\x1b\\";
    kitty_images = false;
  }
};

void PixelView::State::render(const GraphicsScreen& s, const TerminalCaps& caps, std::string& out) {
  const PictureFit fit = fit_picture(s, caps);
  if (fit.empty()) return;
  const std::size_t start = out.size();
  const bool full = !valid || protocol != caps.pixels || !(fit == shown_fit) ||
                    term_rows != caps.rows || term_cols != caps.cols || term_depth != caps.depth ||
                    screen_width != s.width || screen_height != s.height;
  screen_width = s.width;
  screen_height = s.height;
  std::vector<TextBand> bands;
  std::vector<TextCell> placed;
  picture_of(s, fit, next, placed, &bands);
  const std::size_t cells = static_cast<std::size_t>(fit.rows) * static_cast<std::size_t>(fit.cols);
  // Texts may run on into the black beside the picture, to the terminal's
  // right edge: their grid is that much wider than the image's.
  const int text_cols = fit.cols + fit.spare_cols;
  const std::size_t text_cells = static_cast<std::size_t>(fit.rows) * static_cast<std::size_t>(text_cols);
  std::vector<Cell> now(text_cells, Cell{0, 0, 0});
  {
    // A text's band across its box's cells on the text's row, under it and
    // its blanks.
    std::vector<int> band_colour(next.texts.size(), -1);
    for (const TextBand& band : bands) {
      band_colour[static_cast<std::size_t>(band.text)] = band.colour;
      const auto on = std::find_if(placed.begin(), placed.end(),
                                   [&](const TextCell& t) { return t.text == band.text; });
      if (on == placed.end()) continue;
      const int c0 = band.x0 * fit.cols / s.width;
      const int c1 = std::min(fit.cols, (band.x1 * fit.cols + s.width - 1) / s.width);
      const auto colour = static_cast<std::int8_t>(band.colour);
      for (int c = c0; c < c1; ++c)
        now[static_cast<std::size_t>(on->row * text_cols + c)] = Cell{U' ', colour, colour};
    }
    for (const TextCell& t : placed) {
      Cell cell = t.cell;
      if (const int colour = band_colour[static_cast<std::size_t>(t.text)]; colour >= 0 && t.col < fit.cols) {
        const GraphicsText& text = next.texts[static_cast<std::size_t>(t.text)];
        cell.bg = static_cast<std::int8_t>(colour);
        cell.fg = static_cast<std::int8_t>(shown_colour(next, static_cast<std::uint8_t>(text.colour)));
        if (cell.fg == cell.bg) cell.fg = cell.bg == 1 || cell.bg == 4 ? 15 : 0;
      }
      now[static_cast<std::size_t>(t.row * text_cols + t.col)] = cell;  // a later one over an earlier
    }
  }
  if (full) texts.cleared(fit.rows, text_cols, Cell{0, 0, 0});

  // The image's cells that show something else now.
  std::vector<char> changed(cells, full);
  if (!full) {
    cells_of(s.width, fit.picture_width, fit.picture_x, fit.cell_width, column_cells);
    cells_of(s.height, fit.picture_height, fit.picture_y, fit.cell_height, row_cells);
    // Runs of changed pixels, each marking the cells from its first
    // pixel's to its last one's.
    const auto sw = static_cast<std::size_t>(s.width);
    for (int y = 0; y < s.height; ++y) {
      const std::uint8_t* a = next.pixels.data() + static_cast<std::size_t>(y) * sw;
      const std::uint8_t* b = shown.data() + static_cast<std::size_t>(y) * sw;
      const auto [r0, r1] = row_cells[static_cast<std::size_t>(y)];
      for (std::size_t x = first_difference(a, b, 0, sw); x < sw;) {
        std::size_t e = x + 1;
        while (e < sw && a[e] != b[e]) ++e;
        const int c0 = column_cells[x].first, c1 = column_cells[e - 1].second;
        for (int r = r0; r <= r1; ++r) std::fill_n(changed.begin() + r * fit.cols + c0, c1 - c0 + 1, 1);
        x = first_difference(a, b, e, sw);
      }
    }
    // Texts that came, went or changed over the image.
    for (int r = 0; r < fit.rows; ++r)
      for (int c = 0; c < fit.cols; ++c) {
        const std::size_t i = static_cast<std::size_t>(r * text_cols + c);
        if (texts.differs(i, now[i])) changed[static_cast<std::size_t>(r * fit.cols + c)] = 1;
      }
  }

  if (full) {
    forget_kitty_images(out);
    append_default_colours(out);
    append_colours(0, 0, caps.depth, out);
    append_clear_screen(out);
  }
  // Rectangles of changed cells; for kitty whole tiles at first, then the
  // rectangles cut where tiles meet.
  std::vector<CellRect> rects;
  if (caps.pixels == PixelProtocol::Kitty && full) {
    for (int c0 = 0; c0 < fit.cols; c0 += KITTY_TILE_COLS)
      rects.push_back({c0, std::min(fit.cols, c0 + KITTY_TILE_COLS), 0, fit.rows});
  } else {
    rects = cover(changed, fit.rows, fit.cols, STRIP_GAP_CELLS);
    if (caps.pixels == PixelProtocol::Kitty) {
      std::vector<CellRect> parts;
      for (const CellRect& r : rects)
        for (int c0 = r.c0; c0 < r.c1; c0 = (c0 / KITTY_TILE_COLS + 1) * KITTY_TILE_COLS)
          parts.push_back({c0, std::min(r.c1, (c0 / KITTY_TILE_COLS + 1) * KITTY_TILE_COLS), r.r0, r.r1});
      rects.swap(parts);
    }
  }
  // A sixel step leaves the pixels it does not change as the terminal shows
  // them, where unpainted pixels keep the image under them.
  const bool see_through = !full && caps.pixels == PixelProtocol::Sixel && caps.sixel_see_through;
  if (caps.pixels == PixelProtocol::Kitty && !rects.empty()) kitty_images = true;
  sixel_zero_black = caps.sixel_zero_is_register_0;
  send_regions(next.pixels, fit, caps.pixels, rects, now, text_cols, see_through, out);

  // Texts: those that changed; where sixel or iTerm2 painted over cells,
  // those too; where kitty's text left a cell, and where any text left the
  // black beside the image, a blank.
  std::vector<char> painted(text_cells, 0);
  if (caps.pixels != PixelProtocol::Kitty)
    for (const CellRect& rect : rects)
      for (int r = rect.r0; r < rect.r1; ++r)
        std::fill(painted.begin() + r * text_cols + rect.c0, painted.begin() + r * text_cols + rect.c1, 1);
  int fg = -1, bg = -1;
  int at_row = -1, at_col = -1;  // where the cursor is, after a character written
  for (std::size_t i = 0; i < text_cells; ++i) {
    const int row = static_cast<int>(i) / text_cols, col = static_cast<int>(i) % text_cols;
    Cell cell = now[i];
    if (cell.glyph == 0) {
      if ((caps.pixels != PixelProtocol::Kitty && col < fit.cols) || texts.shown(i).glyph == 0) continue;
      cell = Cell{U' ', 0, 0};
    } else if (!texts.differs(i, cell) && !painted[i]) {
      continue;
    }
    const int to_row = fit.top + row, to_col = fit.left + col;
    if (at_col < 0) append_move_to(to_row, to_col, out);
    else if (at_row != to_row || at_col != to_col) append_move_from(at_row, at_col, to_row, to_col, out);
    if (cell.fg != fg || cell.bg != bg) append_colours_from(fg, bg, cell.fg, cell.bg, caps.depth, out);
    fg = cell.fg, bg = cell.bg;
    append_utf8(cell.glyph, out);
    // Past the last column the cursor waits to wrap: not a place to go on from.
    at_row = to_row;
    at_col = to_col + 1 < caps.cols ? to_col + 1 : -1;
  }
  if (out.size() > start) append_default_colours(out);

  shown.swap(next.pixels);
  for (std::size_t i = 0; i < text_cells; ++i) texts.update(i, now[i]);
  shown_fit = fit;
  protocol = caps.pixels;
  term_rows = caps.rows;
  term_cols = caps.cols;
  term_depth = caps.depth;
  valid = true;
}

// The image's cells of the rectangles, one after another at their places.
// Many PNG images of many pixels (kitty's tiles of a whole picture) are made
// side by side by a few threads, which end with the frame.
void PixelView::State::send_regions(const std::vector<std::uint8_t>& picture, const PictureFit& fit,
                                    PixelProtocol how, const std::vector<CellRect>& rects,
                                    const std::vector<Cell>& over, int over_cols, bool see_through,
                                    std::string& out) {
  long long pixels = 0;
  for (const CellRect& r : rects)
    pixels += static_cast<long long>(r.c1 - r.c0) * fit.cell_width * (r.r1 - r.r0) * fit.cell_height;
  const auto threads = static_cast<std::size_t>(
      std::min<unsigned>({MOST_THREADS, std::max(1u, std::thread::hardware_concurrency()),
                          static_cast<unsigned>(rects.size())}));
  if (how == PixelProtocol::Sixel || threads < 2 || pixels < SHARED_PIXELS) {
    for (const CellRect& rect : rects) send_region(picture, fit, how, rect, over, over_cols, see_through, work, out);
    return;
  }
  std::vector<std::string> outs(rects.size());
  std::vector<Workspace> spaces(threads - 1);
  std::atomic<std::size_t> next_rect{0};
  std::vector<std::exception_ptr> failures(threads);
  const auto make = [&](Workspace& ws, std::exception_ptr& failure) {
    try {
      for (std::size_t i = next_rect++; i < rects.size(); i = next_rect++)
        send_region(picture, fit, how, rects[i], over, over_cols, see_through, ws, outs[i]);
    } catch (...) {
      failure = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(threads - 1);
    try {
      for (std::size_t k = 0; k + 1 < threads; ++k)
        helpers.emplace_back(make, std::ref(spaces[k]), std::ref(failures[k + 1]));
    } catch (const std::system_error&) {
      // No thread to be had: the threads there are make the rest.
    }
    make(work, failures[0]);
  }
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
  for (const std::string& o : outs) out += o;
}

// The image's cells of a rectangle, at their place.
void PixelView::State::send_region(const std::vector<std::uint8_t>& picture,
                                   const PictureFit& fit, PixelProtocol how, const CellRect& rect,
                                   const std::vector<Cell>& over, int over_cols, bool see_through,
                                   Workspace& ws, std::string& out) const {
  const int c0 = rect.c0, c1 = rect.c1;
  const int x0 = c0 * fit.cell_width, x1 = c1 * fit.cell_width;
  const int y0 = rect.r0 * fit.cell_height, y1 = rect.r1 * fit.cell_height;
  const int w = x1 - x0, h = y1 - y0;
  const auto uw = static_cast<std::size_t>(w);
  const Scaler scaler(picture, screen_width, screen_height, fit, x0, x1);
  // Rows ry0 .. ry1 - 1 of the rectangle as they go out, into to. Under a
  // text's character the image shows the text's ground, where the character
  // replaces the image in its cell (sixel, iTerm2); a kitty image lies over
  // the characters and is clear there. Where the image shows what it showed,
  // and no text stands or stood over the cell, a sixel step marks the pixel
  // KEPT: it may be left unpainted.
  // Per row of cells, the runs of its cells under a text (with the text's
  // ground) and, where a step may leave pixels unpainted, those no text
  // stands or stood on.
  struct Run {
    int x0, x1;
    int fill;  // the colour under a text, or -1: KEPT where unchanged
  };
  std::vector<Run> runs;
  int runs_row = -1;
  const auto runs_of = [&](int r) {
    if (r == runs_row) return;
    runs_row = r;
    runs.clear();
    for (int col = c0; col < c1; ++col) {
      const auto i = static_cast<std::size_t>(r * over_cols + col);
      const int x = (col - c0) * fit.cell_width;
      if (over[i].glyph != 0)
        runs.push_back({x, x + fit.cell_width, how == PixelProtocol::Kitty ? CLEAR : over[i].bg});
      else if (see_through && texts.shown(i).glyph == 0) {
        if (!runs.empty() && runs.back().fill < 0 && runs.back().x1 == x) runs.back().x1 += fit.cell_width;
        else runs.push_back({x, x + fit.cell_width, -1});
      }
    }
  };
  const auto rows = [&](int ry0, int ry1, std::uint8_t* to) {
    scaler.rows(y0 + ry0, y0 + ry1, to);
    for (int y = ry0; y < ry1; ++y) {
      std::uint8_t* row = to + static_cast<std::size_t>(y - ry0) * uw;
      runs_of(rect.r0 + y / fit.cell_height);
      for (const Run& run : runs) {
        if (run.fill >= 0) std::fill(row + run.x0, row + run.x1, static_cast<std::uint8_t>(run.fill));
        else scaler.mark_unchanged(shown, y0 + y, run.x0, run.x1, row);
      }
    }
  };
  if (how == PixelProtocol::Sixel) {
    append_move_to(fit.top + rect.r0, fit.left + c0, out);
    // Six rows at a time: no whole image is held.
    ws.region.resize(6 * uw);
    encode_sixel_rows([&](int ry0, int ry1) {
      rows(ry0, ry1, ws.region.data());
      return ws.region.data();
    }, w, h, sixel_zero_black, see_through, out);
    return;
  }
  ImageCells cells{c1 - c0, rect.r1 - rect.r0, KITTY_FIRST_ID + c0 / KITTY_TILE_COLS};
  if (how == PixelProtocol::Kitty) {
    // A tile sent whole replaces the one of its id; a part of one goes
    // into it.
    const int tile_c0 = c0 / KITTY_TILE_COLS * KITTY_TILE_COLS;
    const bool whole = c0 == tile_c0 && c1 == std::min(fit.cols, tile_c0 + KITTY_TILE_COLS) && rect.r0 == 0 &&
                       rect.r1 == fit.rows;
    if (!whole) cells.x = (c0 - tile_c0) * fit.cell_width, cells.y = rect.r0 * fit.cell_height;
  }
  // PNG, a row of cells at a time: no whole image is held.
  ws.region.resize(uw * static_cast<std::size_t>(fit.cell_height));
  ws.png.start(w, h, colours_of(picture, screen_width, screen_height, fit, how, rect, over, over_cols));
  for (int ry = 0; ry < h; ry += fit.cell_height) {
    rows(ry, ry + fit.cell_height, ws.region.data());
    ws.png.rows(ws.region.data(), fit.cell_height);
  }
  const std::size_t size = ws.png.finish();
  // A kitty frame edit too large for one chunk goes as two halves.
  if (how == PixelProtocol::Kitty && cells.x >= 0 && size > 0 && !kitty_one_chunk(size) &&
      (rect.r1 - rect.r0 > 1 || c1 - c0 > 1)) {
    CellRect first = rect, second = rect;
    if (rect.r1 - rect.r0 > 1) first.r1 = second.r0 = (rect.r0 + rect.r1) / 2;
    else first.c1 = second.c0 = (c0 + c1) / 2;
    send_region(picture, fit, how, first, over, over_cols, see_through, ws, out);
    send_region(picture, fit, how, second, over, over_cols, see_through, ws, out);
    return;
  }
  append_move_to(fit.top + rect.r0, fit.left + c0, out);
  ws.png.append(how, cells, out);
}

PixelView::PixelView() : state_(std::make_unique<State>()) {}
PixelView::~PixelView() = default;

void PixelView::render(const GraphicsScreen& screen, const TerminalCaps& caps, std::string& out) {
  state_->render(screen, caps, out);
}

void PixelView::invalidate() { state_->valid = false; }

void PixelView::leave(std::string& out) {
  state_->forget_kitty_images(out);
  state_->valid = false;
}

}  // namespace platform::terminal

// Sixel images, each band of six rows written as short as it goes; CLEAR
// pixels are left unpainted, showing what the terminal had there, and where
// the terminal paints zero bits in register 0, black may be left to them.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/terminal/encoders/image_encoder.h"
#include "platform/terminal/escape/escape_writer.h"

namespace platform::terminal {
namespace {

// Where the run of bytes like b[from] ends in [from, to): eight bytes at a
// time, since most of a band's columns are runs.
std::size_t first_unlike(const std::uint8_t* b, std::size_t from, std::size_t to) {
  const std::uint64_t like = 0x0101010101010101ull * b[from];
  std::size_t x = from + 1;
  while (x + 8 <= to) {
    std::uint64_t word;
    std::memcpy(&word, b + x, 8);
    if (word != like) break;
    x += 8;
  }
  while (x < to && b[x] == b[from]) ++x;
  return x;
}

// n sixels c: repeated with an introducer where that is shorter.
void append_repeat(char c, int n, std::string& out) {
  if (n > 3) {
    out += '!';
    append_int(n, out);
    out += c;
  } else {
    out.append(static_cast<std::size_t>(std::max(n, 0)), c);
  }
}

std::size_t repeat_size(int n) { return n > 3 ? 2 + std::to_string(n).size() : static_cast<std::size_t>(n); }

std::size_t select_size(int c) { return c < 10 ? 2 : 3; }

void select_colour(int c, int& current, std::string& out) {
  if (c == current) return;
  out += '#';
  append_int(c, out);
  current = c;
}

// One band of six rows of a sixel image and the ways it can be written.
struct SixelBand {
  char full = '~';                                // the sixel of all its rows
  std::array<std::string, CLEAR + 1> pass;        // each colour's own sixels
  std::array<bool, CLEAR + 1> present{};
  std::vector<std::pair<int, int>> runs;          // where each column is of one colour
  bool clear = false;                             // it has pixels left unpainted
  bool uniform = true;                            // each column is of one colour
  // How it is written: over its colour base (painted across, or where the
  // band has CLEAR pixels as that colour's own sixels), as its runs (base
  // RUNS), over black zero bits with colour f painted first (base ZERO - f)
  // or not at all (EMPTY); ending with colour last selected.
  int base = -1, last = -1;
};

constexpr int RUNS = -1, EMPTY = -2, ZERO = -3;
constexpr std::size_t PC = CLEAR + 1;   // PC colours and CLEAR
constexpr std::size_t NONE = PC;        // no colour selected yet
constexpr std::size_t FAR = ~std::size_t{0} / 2;
constexpr std::size_t BLACK = 0;        // register 0 is always the PC's black

// The shortest way through the bands so far, by the register each ends
// with selected: either with zero bits left as the terminal shows them
// (P2 = 1), or with zero bits painted in register 0 (P2 = 0), where black
// needs no sixels of its own unless it is painted over another colour.
struct Search {
  bool zero_black;
  // cost[s]: the least bytes so far ending with register s selected (NONE:
  // none); from[b][s]: the register band b starts with for that, and how it
  // is written.
  std::array<std::size_t, PC + 1> cost;
  struct Step {
    std::size_t start;
    int base;
  };
  std::vector<std::array<Step, PC + 1>> from;

  Search(bool zero, std::size_t bands) : zero_black(zero), from(bands) {
    cost.fill(FAR);
    cost[NONE] = 0;
  }
  // Whether a run of colour c is left unpainted: CLEAR, and black where
  // zero bits are black.
  bool bare(int c, int clear) const { return c == clear || (zero_black && c == static_cast<int>(BLACK)); }
  // How many of the band's runs are written: those up to the last painted.
  std::size_t runs_written(const SixelBand& band, int clear) const {
    std::size_t n = band.runs.size();
    while (n > 0 && bare(band.runs[n - 1].first, clear)) --n;
    return n;
  }
  void band(std::size_t k, const SixelBand& band, std::size_t nc, int clear, std::size_t newline, int w);
  // The register the cheapest way through all bands ends with.
  std::size_t end(std::size_t nc) const {
    std::size_t e = NONE;
    for (std::size_t s = 0; s < nc; ++s)
      if (cost[s] < cost[e]) e = s;
    return e;
  }
};

void Search::band(std::size_t k, const SixelBand& band, std::size_t nc, int clear, std::size_t newline,
                  int w) {
  std::array<std::size_t, PC + 1> next;
  // The least cost of starting the band with register c selected.
  std::size_t best = NONE;
  for (std::size_t s = 0; s < nc; ++s)
    if (cost[s] < cost[best]) best = s;
  auto into = [&](std::size_t c, std::size_t& start) {
    start = cost[c] <= cost[best] + select_size(static_cast<int>(c)) ? c : best;
    return start == c ? cost[c] : cost[best] + select_size(static_cast<int>(c));
  };
  next.fill(FAR);
  auto reach = [&](std::size_t end, std::size_t total, std::size_t start, int base) {
    if (total < next[end]) next[end] = total, from[k][end] = {start, base};
  };
  // The colours the band's runs paint, the first and the last.
  const std::size_t written = runs_written(band, clear);
  int first_run = -1, last_run = -1;
  for (std::size_t i = 0; i < written; ++i)
    if (const int c = band.runs[i].first; !bare(c, clear)) {
      if (first_run < 0) first_run = c;
      last_run = c;
    }
  if (band.uniform && first_run < 0) {
    // Nothing painted: the band is its newline, whatever is selected.
    for (std::size_t s = 0; s <= NONE; ++s)
      if (cost[s] < FAR) reach(s, cost[s] + newline, s, EMPTY);
  } else if (band.uniform) {
    std::size_t body = newline, start = 0;
    int selected = first_run;
    for (std::size_t i = 0; i < written; ++i) {
      const auto& [c, n] = band.runs[i];
      if (!bare(c, clear) && c != selected) body += select_size(c), selected = c;
      body += repeat_size(n);
    }
    const std::size_t total = into(static_cast<std::size_t>(first_run), start) + body;
    reach(static_cast<std::size_t>(last_run), total, start, RUNS);
  }
  const auto own = [&](std::size_t c) { return 1 + select_size(static_cast<int>(c)) + band.pass[c].size(); };
  std::size_t overlays = 0;
  for (std::size_t c = 0; c < nc; ++c)
    if (band.present[c]) overlays += own(c);
  for (std::size_t b = 0; b < nc; ++b) {
    if (!band.present[b]) continue;
    std::size_t start = 0;
    // Painted across where the band has no CLEAR pixel; else only b's own.
    const std::size_t base = band.clear ? band.pass[b].size() : repeat_size(w);
    const std::size_t total = into(b, start) + newline + base + overlays - own(b);
    bool alone = true;
    for (std::size_t e = 0; e < nc; ++e)
      if (e != b && band.present[e]) reach(e, total, start, static_cast<int>(b)), alone = false;
    if (alone) reach(b, total, start, static_cast<int>(b));
  }
  if (zero_black) {
    // Black free: each other colour's own sixels, f's first.
    const std::size_t others = overlays - (band.present[BLACK] ? own(BLACK) : 0);
    for (std::size_t f = 0; f < nc; ++f) {
      if (f == BLACK || !band.present[f]) continue;
      std::size_t start = 0;
      const std::size_t total = into(f, start) + newline + others - 1 - select_size(static_cast<int>(f));
      const int base = ZERO - static_cast<int>(f);
      bool alone = true;
      for (std::size_t e = 0; e < nc; ++e)
        if (e != f && e != BLACK && band.present[e]) reach(e, total, start, base), alone = false;
      if (alone) reach(f, total, start, base);
    }
  }
  cost.swap(next);
}

// A sixel image of w x h pixels of PC colours (or CLEAR), taken six rows at
// a time, every pixel painted but those of CLEAR, which keep what the
// terminal showed there (P2 = 1); or, for a terminal that paints zero bits in
// colour register 0 and an image with no CLEAR pixel, where it is shorter,
// with zero bits painted (P2 = 0) and register 0 black, so that black needs
// no sixels of its own. A KEPT pixel (one the terminal already shows) is
// taken as CLEAR or as its own colour, as the image was started. Register 0
// is black; the other colours are numbered in the order met, row by row, and
// only those used are defined. Sixel has six rows to a band and no way to
// repeat one, so each band is made as short as it goes: one colour painted
// over all its columns, then each other colour the band uses painted over
// it, skipping what is not its own (a later sixel paints over an earlier
// one); or, where every column of the band is of one colour, the runs of
// columns one after another. A band selects no colour it does not use; the
// colour selected last stays selected into the next band, so the ways and
// the order of the colours are chosen over all bands at once (the shortest
// path through the colour each band ends with).
class SixelImage {
 public:
  enum class Kept { Clear, Painted };

  SixelImage(int w, int h, bool zero_black, Kept kept)
      : w_(w),
        uw_(static_cast<std::size_t>(w)),
        h_(h),
        zero_black_(zero_black),
        kept_(kept),
        bands_(static_cast<std::size_t>((h + 5) / 6)),
        searches_{Search(false, bands_.size()), Search(true, bands_.size())},
        bits_(PC * uw_, 0) {
    // Register 0 is black, met or not.
    reg_.fill(-1);
    reg_[0] = static_cast<int>(BLACK);
    used_[BLACK] = 0;
  }

  // Band k, band_rows rows of pixels (KEPT ones among them where kept,
  // which it takes in place as CLEAR or as their own colour).
  void take(std::size_t k, std::uint8_t* pixels, int band_rows, bool kept);
  // n pixels' KEPT ones taken as CLEAR or as their own colour.
  void take_kept(std::uint8_t* pixels, std::size_t n) const;

  // The whole image, by the cheapest ways found.
  void write(std::string& out);

 private:
  int w_;
  std::size_t uw_;
  int h_;
  bool zero_black_;
  Kept kept_;
  // Each PC colour's register, in the order met (-1: not yet), and back.
  std::array<int, PC> reg_;
  std::array<std::uint8_t, PC> used_{};
  std::size_t nc_ = 1;
  int clear_ = -1;      // the register that stands for CLEAR, never painted
  bool black_ = false;  // black is met
  std::vector<SixelBand> bands_;
  // The two searches: zero bits left as they are, and zero bits black (only
  // for an image with no CLEAR pixel).
  std::array<Search, 2> searches_;
  // Each PC colour's sixels of the band, by column.
  std::vector<std::uint8_t> bits_;
};

void SixelImage::take_kept(std::uint8_t* pixels, std::size_t n) const {
  // Eight at a time: each byte's KEPT bit, spread over the byte.
  constexpr std::uint64_t ONES = 0x0101010101010101ull;
  const std::uint64_t kept_bits = ONES * KEPT;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, pixels + i, 8);
    const std::uint64_t kept = ((w & kept_bits) / KEPT) * 0xff;
    w = kept_ == Kept::Clear ? (w & ~kept) | (kept & (ONES * CLEAR)) : w & ~kept_bits;
    std::memcpy(pixels + i, &w, 8);
  }
  for (; i < n; ++i)
    if (pixels[i] & KEPT) pixels[i] = kept_ == Kept::Clear ? CLEAR : static_cast<std::uint8_t>(pixels[i] & ~KEPT);
}

void SixelImage::take(std::size_t k, std::uint8_t* pixels, int band_rows, bool kept) {
  const std::size_t uw = uw_;
  if (kept) take_kept(pixels, static_cast<std::size_t>(band_rows) * uw);
  // Written through, the members would be read again at every byte stored.
  std::uint8_t* const bits = bits_.data();
  SixelBand& band = bands_[k];
  const auto all = static_cast<std::uint8_t>((1 << band_rows) - 1);
  band.full = static_cast<char>('?' + all);
  // Eight columns at a time where the band's rows agree there, as most
  // of a picture's do: each column is then all one colour's.
  unsigned met = 0;
  const auto scatter = [&](std::size_t x0, std::size_t x1) {
    for (int r = 0; r < band_rows; ++r) {
      const std::uint8_t* row = pixels + static_cast<std::size_t>(r) * uw;
      const auto bit = static_cast<std::uint8_t>(1 << r);
      for (std::size_t x = x0; x < x1; ++x) {
        bits[row[x] * uw + x] |= bit;
        met |= 1u << row[x];
      }
    }
  };
  std::size_t eight = 0;
  for (; eight + 8 <= uw; eight += 8) {
    std::uint64_t first, other;
    std::memcpy(&first, pixels + eight, 8);
    bool alike = true;
    for (int r = 1; r < band_rows && alike; ++r) {
      std::memcpy(&other, pixels + static_cast<std::size_t>(r) * uw + eight, 8);
      alike = other == first;
    }
    if (!alike) {
      scatter(eight, eight + 8);
      continue;
    }
    for (std::size_t i = eight; i < eight + 8; ++i) {
      bits[pixels[i] * uw + i] = all;
      met |= 1u << pixels[i];
    }
  }
  scatter(eight, uw);
  // Colours met for the first time get their registers in the order met.
  for (unsigned fresh = met; fresh != 0; fresh &= fresh - 1)
    if (reg_[static_cast<std::size_t>(__builtin_ctz(fresh))] < 0) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(band_rows) * uw; ++i)
        if (reg_[pixels[i]] < 0) {
          used_[nc_] = pixels[i];
          if (pixels[i] == CLEAR) clear_ = static_cast<int>(nc_);
          reg_[pixels[i]] = static_cast<int>(nc_++);
        }
      break;
    }
  bool& uniform = band.uniform;
  black_ = black_ || (met & 1u) != 0;
  for (unsigned left = met; left != 0; left &= left - 1) {
    const auto pc = static_cast<std::size_t>(__builtin_ctz(left));
    const auto c = static_cast<std::size_t>(reg_[pc]);
    std::uint8_t* b = bits + pc * uw;
    std::size_t end = uw;
    while (end > 0 && b[end - 1] == 0) --end;
    if (static_cast<int>(c) == clear_) {
      band.clear = true;
      for (std::size_t x = 0; x < end; ++x)
        if (b[x] != 0 && b[x] != all) uniform = false;
    } else {
      band.present[c] = true;
      for (std::size_t x = 0; x < end;) {
        const std::size_t n = first_unlike(b, x, end) - x;
        if (b[x] != 0 && b[x] != all) uniform = false;
        append_repeat(static_cast<char>('?' + b[x]), static_cast<int>(n), band.pass[c]);
        x += n;
      }
    }
    std::fill_n(b, uw, std::uint8_t{0});
  }
  // Runs of columns of one colour; a run of CLEAR at the end is left out.
  if (uniform)
    for (std::size_t x = 0; x < uw;) {
      const int c = reg_[pixels[x]];
      const std::size_t e = first_unlike(pixels, x, uw);
      if (c != clear_ || e < uw) band.runs.emplace_back(c, static_cast<int>(e - x));
      x = e;
    }

  // Each way of writing the band, from each register selected before it,
  // in each search: zero bits black only while no CLEAR pixel is met.
  const std::size_t newline = k > 0 ? 1 : 0;
  for (std::size_t s = 0; s < (zero_black_ && clear_ < 0 ? 2u : 1u); ++s)
    searches_[s].band(k, band, nc_, clear_, newline, w_);
}

void SixelImage::write(std::string& out) {
  const std::size_t nc = nc_;
  const int clear = clear_;
  // Zero bits black where that is shorter and the image has no CLEAR pixel
  // (P2 = 0, register 0 always defined); else unpainted pixels, CLEAR ones
  // and what the last band of six rows holds beyond the image, are left as
  // they are (P2 = 1), not painted black.
  const std::size_t end_kept = searches_[0].end(nc), end_black = searches_[1].end(nc);
  const bool zero =
      zero_black_ && clear < 0 && searches_[1].cost[end_black] + (black_ ? 0 : 10) < searches_[0].cost[end_kept];
  const Search& search = searches_[zero ? 1 : 0];
  out += zero ? "\x1bP0;0q\"1;1;" : "\x1bP0;1q\"1;1;";
  append_int(w_, out);
  out += ';';
  append_int(h_, out);
  for (std::size_t i = 0; i < nc; ++i) {
    if (static_cast<int>(i) == clear || (i == BLACK && !black_ && !zero)) continue;
    out += '#';
    append_int(static_cast<int>(i), out);
    out += ";2";
    for (std::size_t k = 0; k < 3; ++k) {
      out += ';';
      append_int((platform::PC_PALETTE[used_[i]][k] * 100 + 127) / 255, out);
    }
  }
  // Back from the cheapest end, the way of each band.
  std::size_t end = zero ? end_black : end_kept;
  for (std::size_t k = bands_.size(); k-- > 0;) {
    bands_[k].last = static_cast<int>(end);
    bands_[k].base = search.from[k][end].base;
    end = search.from[k][end].start;
  }
  int current = -1;
  for (std::size_t k = 0; k < bands_.size(); ++k) {
    const SixelBand& band = bands_[k];
    if (k > 0) out += '-';
    if (band.base == EMPTY) continue;
    if (band.base == RUNS) {
      for (std::size_t i = 0, n_runs = search.runs_written(band, clear); i < n_runs; ++i) {
        const auto& [c, n] = band.runs[i];
        if (search.bare(c, clear)) {
          append_repeat('?', n, out);
          continue;
        }
        select_colour(c, current, out);
        append_repeat(band.full, n, out);
      }
      continue;
    }
    // Over black zero bits, colour f first; or over colour base.
    const int first = band.base <= ZERO ? ZERO - band.base : band.base;
    select_colour(first, current, out);
    if (band.clear || band.base <= ZERO)
      out += band.pass[static_cast<std::size_t>(first)];
    else
      append_repeat(band.full, w_, out);
    auto overlay = [&](int c) {
      out += '$';
      select_colour(c, current, out);
      out += band.pass[static_cast<std::size_t>(c)];
    };
    for (int c = 0; c < static_cast<int>(nc); ++c)
      if (c != first && c != band.last && band.present[static_cast<std::size_t>(c)] &&
          !(band.base <= ZERO && c == static_cast<int>(BLACK)))
        overlay(c);
    if (band.last != first) overlay(band.last);
  }
  out += "\x1b\\";
}

// Images of KEPT pixels up to this many pixels (a cursor step's) are held
// whole, to be tried painted again with black left to zero bits.
constexpr std::size_t HELD_PIXELS = std::size_t{1} << 18;

// The image from rows; where it has KEPT pixels, with those left unpainted,
// or, where the terminal paints zero bits black, the image is small enough
// to be held and that is shorter, painted again up to the last pixel that is
// not KEPT, its black left to zero bits: those are painted over the image's
// width and height alone.
void append_sixel(const SixelRows& rows, int w, int h, bool zero_black, bool kept, std::string& out) {
  const auto uw = static_cast<std::size_t>(w);
  const auto bands = static_cast<std::size_t>((h + 5) / 6);
  const auto band_rows = [&](std::size_t k, int height) { return std::min(6, height - static_cast<int>(k) * 6); };
  SixelImage left(w, h, zero_black, SixelImage::Kept::Clear);
  const bool held = kept && zero_black && uw * static_cast<std::size_t>(h) <= HELD_PIXELS;
  std::vector<std::uint8_t> image(held ? uw * static_cast<std::size_t>(h) : 0);
  // Where the pixels that must be painted end.
  int paint_w = 0, paint_h = 0;
  for (std::size_t k = 0; k < bands; ++k) {
    const int y0 = static_cast<int>(k) * 6, n = band_rows(k, h);
    std::uint8_t* pixels = rows(y0, y0 + n);
    if (held) std::copy_n(pixels, static_cast<std::size_t>(n) * uw, image.begin() + static_cast<std::ptrdiff_t>(y0) * w);
    for (int r = 0; held && r < n; ++r) {
      const std::uint8_t* row = pixels + static_cast<std::size_t>(r) * uw;
      int x = w;
      while (x > 0 && (row[x - 1] & KEPT) != 0) --x;
      if (x == 0) continue;
      paint_w = std::max(paint_w, x);
      paint_h = y0 + r + 1;
    }
    left.take(k, pixels, n, kept);
  }
  if (paint_w == 0) return left.write(out);
  // The pixels to paint, from the image held, row after row.
  SixelImage painted(paint_w, paint_h, zero_black, SixelImage::Kept::Painted);
  const auto pw = static_cast<std::size_t>(paint_w);
  for (int y = 0; y < paint_h; ++y)
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(y) * w, pw, image.begin() + static_cast<std::ptrdiff_t>(y * paint_w));
  for (std::size_t k = 0; static_cast<int>(k) * 6 < paint_h; ++k)
    painted.take(k, image.data() + k * 6 * pw, band_rows(k, paint_h), true);
  std::string a, b;
  left.write(a);
  painted.write(b);
  out += b.size() < a.size() ? b : a;
}

}  // namespace

void encode_sixel_rows(const SixelRows& rows, int width, int height, bool zero_black, bool kept,
                       std::string& out) {
  append_sixel(rows, width, height, zero_black, kept, out);
}

void encode_sixel(std::vector<std::uint8_t>& pixels, int width, int height, const ImageCells&,
                  std::string& out) {
  const auto uw = static_cast<std::size_t>(width);
  append_sixel([&](int y0, int) { return pixels.data() + static_cast<std::size_t>(y0) * uw; }, width, height, false, false, out);
}

}  // namespace platform::terminal

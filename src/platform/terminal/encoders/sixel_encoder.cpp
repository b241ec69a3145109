// Sixel images, each band of six rows written as short as it goes; CLEAR
// pixels are left unpainted, showing what the terminal had there.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/terminal/encoders/image_encoder.h"
#include "platform/terminal/escape/escape_writer.h"

namespace platform::terminal {
namespace {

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
  // How it is written: over its colour base (painted across, or where the
  // band has CLEAR pixels as that colour's own sixels), as its runs (base
  // RUNS) or not at all (EMPTY); ending with colour last selected.
  int base = -1, last = -1;
};

constexpr int RUNS = -1, EMPTY = -2;

// A sixel image of pixels (w x h colour registers 0 .. colours - 1, standing
// for the PC colours in used), every pixel painted but those of CLEAR, which
// keep what the terminal showed there (P2 = 1). Sixel has six rows to a
// band and no way to repeat one, so each band is made as short as it goes:
// one colour painted over all its columns, then each other colour the band
// uses painted over it, skipping what is not its own (a later sixel paints
// over an earlier one); or, where every column of the band is of one colour,
// the runs of columns one after another. A band selects no colour it does
// not use; the colour selected last stays selected into the next band, so
// the ways and the order of the colours are chosen over all bands at once
// (the shortest path through the colour each band ends with).
void append_sixel(const std::vector<std::uint8_t>& pixels, int w, int h,
                  const std::array<std::uint8_t, CLEAR + 1>& used, int colours, std::string& out) {
  // Unpainted pixels, CLEAR ones and what the last band of six rows holds
  // beyond the image, are left as they are (P2 = 1), not painted black.
  out += "\x1bP0;1q\"1;1;";
  append_int(w, out);
  out += ';';
  append_int(h, out);
  int clear = -1;  // the register that stands for CLEAR, never painted
  for (int i = 0; i < colours; ++i) {
    if (used[static_cast<std::size_t>(i)] == CLEAR) {
      clear = i;
      continue;
    }
    out += '#';
    append_int(i, out);
    out += ";2";
    for (std::size_t k = 0; k < 3; ++k) {
      out += ';';
      append_int((platform::PC_PALETTE[used[static_cast<std::size_t>(i)]][k] * 100 + 127) / 255, out);
    }
  }
  const auto uw = static_cast<std::size_t>(w);
  const auto nc = static_cast<std::size_t>(colours);
  const std::size_t none = nc;  // no colour selected yet
  constexpr std::size_t FAR = ~std::size_t{0} / 2;
  std::vector<SixelBand> bands(static_cast<std::size_t>((h + 5) / 6));
  // cost[s]: the least bytes so far ending with colour s selected; from[b][s]:
  // the colour band b starts with for that, and how it is written.
  std::vector<std::size_t> cost(nc + 1, FAR), next(nc + 1);
  cost[none] = 0;
  struct Step {
    std::size_t start;
    int base;
  };
  std::vector<std::vector<Step>> from(bands.size(), std::vector<Step>(nc + 1));
  std::vector<std::uint8_t> bits(nc * uw);
  for (std::size_t k = 0; k < bands.size(); ++k) {
    SixelBand& band = bands[k];
    const int y0 = static_cast<int>(k) * 6, band_rows = std::min(6, h - y0);
    const auto all = static_cast<std::uint8_t>((1 << band_rows) - 1);
    band.full = static_cast<char>('?' + all);
    std::fill(bits.begin(), bits.end(), 0);
    for (int r = 0; r < band_rows; ++r) {
      const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y0 + r) * uw;
      for (std::size_t x = 0; x < uw; ++x) bits[row[x] * uw + x] |= static_cast<std::uint8_t>(1 << r);
    }
    bool uniform = true;
    for (std::size_t c = 0; c < nc; ++c) {
      const std::uint8_t* b = bits.data() + c * uw;
      std::size_t end = uw;
      while (end > 0 && b[end - 1] == 0) --end;
      if (static_cast<int>(c) == clear) {
        band.clear = end > 0;
        for (std::size_t x = 0; x < end; ++x)
          if (b[x] != 0 && b[x] != all) uniform = false;
        continue;
      }
      band.present[c] = end > 0;
      for (std::size_t x = 0; x < end;) {
        std::size_t n = 1;
        while (x + n < end && b[x + n] == b[x]) ++n;
        if (b[x] != 0 && b[x] != all) uniform = false;
        append_repeat(static_cast<char>('?' + b[x]), static_cast<int>(n), band.pass[c]);
        x += n;
      }
    }
    // Runs of columns of one colour; a run of CLEAR at the end is left out.
    if (uniform)
      for (std::size_t x = 0; x < uw;) {
        const int c = pixels[static_cast<std::size_t>(y0) * uw + x];
        std::size_t n = 1;
        while (x + n < uw && pixels[static_cast<std::size_t>(y0) * uw + x + n] == c) ++n;
        if (c != clear || x + n < uw) band.runs.emplace_back(c, static_cast<int>(n));
        x += n;
      }

    // The least cost of starting the band with colour c selected.
    std::size_t best = none;
    for (std::size_t s = 0; s <= nc; ++s)
      if (cost[s] < cost[best]) best = s;
    auto into = [&](std::size_t c, std::size_t& start) {
      start = cost[c] <= cost[best] + select_size(static_cast<int>(c)) ? c : best;
      return start == c ? cost[c] : cost[best] + select_size(static_cast<int>(c));
    };
    std::fill(next.begin(), next.end(), FAR);
    auto reach = [&](std::size_t end, std::size_t total, std::size_t start, int base) {
      if (total < next[end]) next[end] = total, from[k][end] = {start, base};
    };
    const std::size_t newline = k > 0 ? 1 : 0;
    // The colours the band's runs paint, the first and the last.
    int first_run = -1, last_run = -1;
    for (const auto& [c, n] : band.runs)
      if (c != clear) {
        if (first_run < 0) first_run = c;
        last_run = c;
      }
    if (uniform && first_run < 0) {
      // Nothing painted: the band is its newline, whatever is selected.
      for (std::size_t s = 0; s <= nc; ++s)
        if (cost[s] < FAR) reach(s, cost[s] + newline, s, EMPTY);
    } else if (uniform) {
      std::size_t body = newline, start = 0;
      int selected = first_run;
      for (const auto& [c, n] : band.runs) {
        if (c != clear && c != selected) body += select_size(c), selected = c;
        body += repeat_size(n);
      }
      const std::size_t total = into(static_cast<std::size_t>(first_run), start) + body;
      reach(static_cast<std::size_t>(last_run), total, start, RUNS);
    }
    std::size_t overlays = 0;
    for (std::size_t c = 0; c < nc; ++c)
      if (band.present[c]) overlays += 1 + select_size(static_cast<int>(c)) + band.pass[c].size();
    for (std::size_t b = 0; b < nc; ++b) {
      if (!band.present[b]) continue;
      std::size_t start = 0;
      // Painted across where the band has no CLEAR pixel; else only b's own.
      const std::size_t base = band.clear ? band.pass[b].size() : repeat_size(w);
      const std::size_t total = into(b, start) + newline + base + overlays -
                                (1 + select_size(static_cast<int>(b)) + band.pass[b].size());
      bool alone = true;
      for (std::size_t e = 0; e < nc; ++e)
        if (e != b && band.present[e]) reach(e, total, start, static_cast<int>(b)), alone = false;
      if (alone) reach(b, total, start, static_cast<int>(b));
    }
    cost.swap(next);
  }
  // Back from the cheapest end, the way of each band.
  std::size_t end = 0;
  for (std::size_t s = 0; s <= nc; ++s)
    if (cost[s] < cost[end]) end = s;
  for (std::size_t k = bands.size(); k-- > 0;) {
    bands[k].last = static_cast<int>(end);
    bands[k].base = from[k][end].base;
    end = from[k][end].start;
  }
  int current = -1;
  for (std::size_t k = 0; k < bands.size(); ++k) {
    const SixelBand& band = bands[k];
    if (k > 0) out += '-';
    if (band.base == EMPTY) continue;
    if (band.base == RUNS) {
      for (const auto& [c, n] : band.runs) {
        if (c == clear) {
          append_repeat('?', n, out);
          continue;
        }
        select_colour(c, current, out);
        append_repeat(band.full, n, out);
      }
      continue;
    }
    select_colour(band.base, current, out);
    if (band.clear)
      out += band.pass[static_cast<std::size_t>(band.base)];
    else
      append_repeat(band.full, w, out);
    auto overlay = [&](int c) {
      out += '$';
      select_colour(c, current, out);
      out += band.pass[static_cast<std::size_t>(c)];
    };
    for (int c = 0; c < colours; ++c)
      if (c != band.base && c != band.last && band.present[static_cast<std::size_t>(c)]) overlay(c);
    if (band.last != band.base) overlay(band.last);
  }
  out += "\x1b\\";
}

}  // namespace

void encode_sixel(std::vector<std::uint8_t>& pixels, int width, int height, const ImageCells&,
                  std::string& out) {
  std::array<std::uint8_t, CLEAR + 1> used;
  const int colours = compact_colours(pixels, used);
  append_sixel(pixels, width, height, used, colours, out);
}

}  // namespace platform::terminal

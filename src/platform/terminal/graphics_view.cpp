// The graphics screen in a terminal. With sixel the framebuffer goes out as
// real pixels in its own 16 colours; otherwise it is shown in symbols.
#include "platform/terminal/graphics_view.h"

#include <sixel.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/terminal/pc_palette.h"
#include "platform/terminal/symbol_view.h"
#include "platform/terminal/text_overlay.h"

namespace platform::terminal {

namespace {

int write_to_string(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
  return 0;
}

}  // namespace

struct GraphicsView::State {
  SymbolView symbol_view;
  // The sixel image shown last; nothing when invalid.
  bool valid = false;
  bool sixel = false;
  int shown_rows = 0, shown_cols = 0;
  std::vector<std::uint8_t> sixel_frame;

  void sixel_image(const GraphicsScreen& s, const TerminalCaps& caps, std::string& out);
};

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
    palette[i] = platform::PC_PALETTE[i / 3][i % 3];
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

void GraphicsView::invalidate() {
  state_->valid = false;
  state_->symbol_view.invalidate();
}

void GraphicsView::render(const GraphicsScreen& screen, const TerminalCaps& caps, std::string& out) {
  if (!screen.active || screen.width <= 0 || screen.height <= 0 || caps.rows <= 0 ||
      caps.cols <= 0 ||
      screen.pixels.size() != static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height))
    return;
  if (caps.sixel) {
    // An image covers what symbols showed: they are drawn whole next time.
    state_->symbol_view.invalidate();
    state_->sixel_image(screen, caps, out);
    return;
  }
  // Symbols replace an image: one is sent whole next time, clearing them.
  state_->sixel = false;
  // More cells than pixels show nothing more and would only cost memory.
  TerminalCaps cells = caps;
  cells.rows = std::min(caps.rows, screen.height);
  cells.cols = std::min(caps.cols, screen.width);
  state_->symbol_view.render(screen, cells, out);
}

}  // namespace platform::terminal

// The pixels a graphics terminal shows, fed with what a program writes: the
// images it sends through sixel, the kitty graphics protocol or iTerm2 inline
// images, decoded and placed where the terminal would place them, and the
// characters written over them. What a real terminal would scale, cut or
// refuse is noted as a problem, so tests can insist there is none.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

constexpr int UNDER_CHARACTER = -1, OUTSIDE_PALETTE = -2;
// A pixel of an image that leaves the screen as it was there.
constexpr int UNPAINTED = -3;

class PixelTerminal {
 public:
  PixelTerminal(int rows, int cols, int cell_width, int cell_height);

  // Whole sequences, as a program writes them (a sequence cut at the end of
  // bytes is kept for the next feed).
  void feed(std::string_view bytes);

  int width() const { return cols_ * cell_width_; }
  int height() const { return rows_ * cell_height_; }
  // The PC colour (0-15) shown at a pixel, UNDER_CHARACTER where a character
  // stands over it, OUTSIDE_PALETTE where another colour was sent.
  int pixel(int x, int y) const;
  // The character at a cell, 0 where none was written over the pictures.
  char32_t character(int row, int col) const;

  // Images received, and images of the kitty protocol the terminal still
  // holds.
  int images() const { return images_; }
  // Where each image went and its size in pixels, in the order received.
  struct Image {
    int row, col, width, height;
  };
  const std::vector<Image>& placed() const { return placed_; }
  int kitty_images_held() const { return static_cast<int>(kitty_.size()); }
  // Images that did not lie on whole cells inside the terminal (but for
  // sixel images that paint their zero bits, which may end inside a cell),
  // would have been scaled by it, or could not be decoded.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  struct Placement {
    int row, col, rows, cols;
  };
  void paint(int row, int col, int w, int h, const std::vector<int>& pixels, const char* kind,
             bool replaces_text, bool ends_inside_cells = false);
  void sixel(std::string_view dcs);
  void kitty(std::string_view command);
  void iterm(std::string_view osc);
  void clear_rect(int row, int col, int rows, int cols);

  int rows_, cols_, cell_width_, cell_height_;
  int row_ = 0, col_ = 0;
  std::vector<int> canvas_;
  std::vector<char32_t> chars_;
  std::string pending_;       // a sequence not yet complete
  std::string kitty_data_;    // chunks of a kitty transmission so far
  std::string kitty_keys_;
  std::map<int, Placement> kitty_;
  int images_ = 0;
  std::vector<Image> placed_;
  std::vector<std::string> problems_;
};

// The PC colour of an RGB value of the VGA palette, OUTSIDE_PALETTE for any other.
int pc_colour_of(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Decodes a PNG in memory into PC colours; false when it is no PNG.
bool decode_png(std::string_view png, int& width, int& height, std::vector<int>& pixels);

}  // namespace e2e

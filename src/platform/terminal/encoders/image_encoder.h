// The terminal's image encoders, sixel, kitty and iTerm2 inline images,
// behind one signature: each takes an image of PC colours and writes the
// sequence that shows it at the cursor, over the cells it covers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/palette_png.h"
#include "platform/terminal/probe/graphics_protocol.h"

namespace platform::terminal {

// The colour index of see-through pixels: shown in a PNG as clear; sixel
// has none (every pixel is painted).
constexpr std::uint8_t CLEAR = 16;

// The cells an image covers from the cursor, and kitty's id for it (an
// image of the same id replaces it). For kitty, a part of image id can be
// sent instead: its pixels then go at x, y of that image, over what it
// held there.
struct ImageCells {
  int cols = 0, rows = 0;
  int id = 0;
  int x = -1, y = -1;  // -1: a whole image
};

// Appends to out what shows width x height pixels (PC colours, or CLEAR),
// row by row, on cells.cols x cells.rows cells from the cursor; pixels may
// be renumbered on the way.
using ImageEncoder = void (*)(std::vector<std::uint8_t>& pixels, int width, int height,
                              const ImageCells& cells, std::string& out);

void encode_sixel(std::vector<std::uint8_t>& pixels, int width, int height, const ImageCells& cells,
                  std::string& out);
void encode_kitty(std::vector<std::uint8_t>& pixels, int width, int height, const ImageCells& cells,
                  std::string& out);
void encode_iterm(std::vector<std::uint8_t>& pixels, int width, int height, const ImageCells& cells,
                  std::string& out);

// A pixel of a sixel step that shows what the terminal shows there already:
// KEPT with its colour. The image may leave it unpainted, or paint it again.
constexpr std::uint8_t KEPT = 0x20;

// Sixel taken six rows at a time, so that no whole image need be held: rows
// gives rows y0 .. y1 - 1 of the image (width pixels each, PC colours or
// CLEAR, and where kept, KEPT ones too), valid until it is asked again; the
// encoder may change them.
// Where the terminal paints zero bits in colour register 0 (zero_black), an
// image with no CLEAR pixel may leave its black to them: one with KEPT
// pixels too, painted again, where that is shorter than leaving them.
using SixelRows = std::function<std::uint8_t*(int y0, int y1)>;
void encode_sixel_rows(const SixelRows& rows, int width, int height, bool zero_black, bool kept,
                       std::string& out);

// An image sent as PNG (kitty, iTerm2), made a strip of rows at a time, so
// that a picture is never held whole: started with the colours its pixels
// may have (PC colours and CLEAR), given its every row, finished (its PNG's
// size told, 0 when it could not be made), then appended to out as the
// protocol's sequence (nothing when it could not be made). Its buffers stay
// for the next image.
class PngImage {
 public:
  bool start(int width, int height, const std::array<bool, CLEAR + 1>& used);
  void rows(const std::uint8_t* pixels, int count);
  std::size_t finish();
  void append(PixelProtocol how, const ImageCells& cells, std::string& out);

 private:
  platform::PalettePngWriter png_;
  std::vector<std::uint8_t> bytes_;
  std::string data_;
  bool ok_ = false;
};

// Whether a PNG of png_size bytes goes to kitty in one chunk. kitty (0.26)
// places a frame edit sent in several chunks at its image's corner, whatever
// its x and y: an edit must fit in one.
bool kitty_one_chunk(std::size_t png_size);

// The encoder of a protocol; null for symbols.
ImageEncoder image_encoder(PixelProtocol p);

// Renumbers the pixels by the colours they use, in the order met; the
// colours by their new number go to used, and their count is returned.
// Images that define only these cost little more than their pixels, and PNG
// packs few colours in few bits.
int compact_colours(std::vector<std::uint8_t>& pixels, std::array<std::uint8_t, CLEAR + 1>& used);

// The base64 of data (with its padding), appended to out.
void append_base64(const std::uint8_t* data, std::size_t size, std::string& out);
// A kitty image command for the base64 data: in chunks of at most 4096
// bytes, keys (each followed by a comma) in the first, every chunk but the
// last marked m=1 and the last m=0.
void append_kitty_image(std::string_view keys, std::string_view data, std::string& out);

}  // namespace platform::terminal

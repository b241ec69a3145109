// PNG images of palette indices, made in memory: the chart's image files
// and the pictures sent to terminals that take PNG.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/palette.h"

namespace platform {

struct PngColour {
  Rgb rgb{};
  bool clear = false;  // see-through
};

// How hard the image is packed: small for files that are kept; fast for
// pictures a terminal reads at once, where zlib's harder levels cost more
// time than the bytes they save take to send.
enum class PngPacking { Small, Fast };

// A PNG made row by row into a buffer of the caller's: the rows of indices
// into the palette (at most 256 colours, packed in as few bits as the
// palette needs), or of any byte values through a table of their indices.
// A row like the one before it costs no packing again.
class PalettePngWriter {
 public:
  PalettePngWriter();
  ~PalettePngWriter();
  PalettePngWriter(const PalettePngWriter&) = delete;
  PalettePngWriter& operator=(const PalettePngWriter&) = delete;

  // Starts an image of width x height pixels into out (emptied first);
  // index_of, when given, is each pixel value's index into the palette.
  // false with the reason in error when it cannot be made.
  bool start(int width, int height, std::span<const PngColour> palette, PngPacking packing,
             std::vector<std::uint8_t>& out, std::string& error,
             const std::array<std::uint8_t, 256>* index_of = nullptr);
  // The next rows (count of them, width pixels each, one after another).
  bool rows(const std::uint8_t* pixels, int count, std::string& error);
  // Ends the image once its every row is written; out then holds it.
  bool finish(std::string& error);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// out gets the PNG of width x height indices into palette (at most 256
// colours), row by row. false with the reason in error when it cannot be
// made.
bool encode_palette_png(std::span<const std::uint8_t> indices, int width, int height,
                        std::span<const PngColour> palette, PngPacking packing,
                        std::vector<std::uint8_t>& out, std::string& error);

}  // namespace platform

// PNG images of palette indices, made in memory: the chart's image files
// and the pictures sent to terminals that take PNG.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/palette.h"

namespace platform {

struct PngColour {
  Rgb rgb{};
  bool clear = false;  // see-through
};

// out gets the PNG of width x height indices into palette (at most 256
// colours), row by row; with fast, packed quicker and a little larger. false
// with the reason in error when it cannot be made.
bool encode_palette_png(std::span<const std::uint8_t> indices, int width, int height,
                        std::span<const PngColour> palette, bool fast, std::vector<std::uint8_t>& out,
                        std::string& error);

}  // namespace platform

/*
 * Writes a chart's pixels as a palette PNG and turns a PNG back into palette indices. Writing maps
 * the pixels to the colours shown, encodes them in memory and then hands the finished bytes to the
 * file replacement. Reading lets libpng expand the file to RGB and looks the pixels up in the
 * palette of the given BIOS mode. Both use two colours for CGA and sixteen otherwise.
 */
#include "chart/chart_png.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/file_replace.h"
#include "platform/palette.h"
#include "platform/palette_png.h"
#include "platform/shown_colours.h"

namespace chart {

namespace {

using platform::CGA_BIOS_MODE;
using platform::PC_PALETTE;
using platform::Rgb;

// CGA's 640x200 mode shows its one foreground colour as white: its image
// has those two colours only.
constexpr Rgb CGA_PALETTE[2] = {PC_PALETTE[0], PC_PALETTE[15]};

}  // namespace

bool write_screen_png(const std::string& path, const ChartPicture& screen, std::string& error) {
  // The cast makes the product a size_t; a 640x200 screen must bring exactly 128000 pixels.
  if (screen.width <= 0 || screen.height <= 0 ||
      screen.pixels.size() != static_cast<size_t>(screen.width) * screen.height) {
    error = "there is no graphics screen to write";
    return false;
  }
  const bool cga = screen.bios_mode == CGA_BIOS_MODE;
  std::vector<std::uint8_t> indices;
  platform::shown_colours(screen.bios_mode, screen.pixels, indices);
  // White is colour 15 in the PC palette but entry 1 of the two-entry CGA palette; left at 15 it
  // would point past the palette's end.
  if (cga) std::replace(indices.begin(), indices.end(), std::uint8_t{15}, std::uint8_t{1});
  std::vector<platform::PngColour> palette;
  for (const Rgb& c : cga ? std::span<const Rgb>(CGA_PALETTE) : std::span<const Rgb>(PC_PALETTE))
    palette.push_back({c, false});
  // Made in memory first, then written whole: the file is replaced only by
  // a complete image, and a device or a pipe is written, never removed.
  std::vector<std::uint8_t> encoded;
  if (!platform::encode_palette_png(indices, screen.width, screen.height, palette, platform::PngPacking::Small, encoded,
                                    error))
    return false;
  constexpr platform::ReplaceRules IMAGE_RULES{
      .follow_links = true, .write_special = true, .new_mode = 0666};
  return platform::replace_file(
      path, std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()), IMAGE_RULES,
      error);
}

bool read_screen_png(const std::string& path, int bios_mode, int& width, int& height,
                     std::vector<std::uint8_t>& pixels, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.assign(static_cast<size_t>(width) * height, 0);
  const bool cga = bios_mode == CGA_BIOS_MODE;
  const Rgb* palette = cga ? CGA_PALETTE : PC_PALETTE.data();
  const int colours = cga ? 2 : 16;
  // The RGB triples lie packed, so pixel 2 starts at byte 6. The first equal entry gives the
  // index, so white comes back as 1 on CGA, not 15.
  for (size_t i = 0; i < pixels.size(); ++i) {
    const std::uint8_t* p = &rgb[i * 3];
    int found = -1;
    for (int c = 0; c < colours && found < 0; ++c) {
      if (std::equal(palette[c].begin(), palette[c].end(), p)) found = c;
    }
    // Size and earlier pixels are already stored by now, so the outputs are not usable after
    // false.
    if (found < 0) {
      error = "a colour outside the PC palette";
      return false;
    }
    pixels[i] = static_cast<std::uint8_t>(found);
  }
  return true;
}

}  // namespace chart

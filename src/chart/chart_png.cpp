/*
 * Turns a graphics screen's palette indices into a PNG and a PNG back into indices. Writing checks
 * the screen, fits the indices to a 2- or 16-entry colour map, encodes in memory and passes the
 * finished bytes to replace_file. Reading decodes to RGB and looks each pixel up in the palette of
 * the BIOS mode the caller names. Both directions share the two palettes here.
 */
#include "chart/chart_png.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "platform/file_replace.h"
#include "platform/palette.h"

namespace chart {

namespace {

using platform::PC_PALETTE;
using platform::Rgb;

// CGA's 640x200 mode shows its one foreground colour as white.
constexpr Rgb CGA_PALETTE[2] = {{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}};
constexpr int CGA_BIOS_MODE = 6;

}  // namespace

bool write_screen_png(const std::string& path, const platform::GraphicsScreen& screen,
                      std::string& error) {
  // The encoder gets a bare pointer and reads width * height bytes from it, so a buffer of another
  // size must be refused first.
  if (screen.width <= 0 || screen.height <= 0 ||
      screen.pixels.size() != static_cast<size_t>(screen.width) * screen.height) {
    error = "there is no graphics screen to write";
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(screen.width);
  image.height = static_cast<png_uint_32>(screen.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  const bool cga = screen.bios_mode == CGA_BIOS_MODE;
  image.colormap_entries = cga ? 2 : 16;
  std::vector<std::uint8_t> indices(screen.pixels.begin(), screen.pixels.end());
  // Keeps every index inside the colour map: on CGA any non-zero value becomes 1, elsewhere only
  // the low four bits count, so 0x1F is written as 15.
  for (auto& p : indices) p = cga ? (p != 0) : (p & 0x0F);
  const void* palette = cga ? static_cast<const void*>(CGA_PALETTE) : PC_PALETTE.data();
  // Made in memory first, then written whole: the file is replaced only by
  // a complete image, and a device or a pipe is written, never removed.
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> encoded;
  // The first call, without a buffer, only reports the size needed; the second fills the buffer. A
  // size of 0 stands for failure of either call.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, indices.data(), screen.width, palette)) {
    encoded.resize(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, indices.data(), screen.width,
                                   palette))
      size = 0;
  }
  if (size == 0) {
    error = std::string("cannot be made: ") + (image.message[0] ? image.message : "no memory");
    png_image_free(&image);
    return false;
  }
  constexpr platform::ReplaceRules IMAGE_RULES{
      .follow_links = true, .write_special = true, .new_mode = 0666};
  return platform::replace_file(
      path, std::string_view(reinterpret_cast<const char*>(encoded.data()), size), IMAGE_RULES,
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
  // The size macro depends on image.format, so the format is set first; RGB takes three bytes per
  // pixel.
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.assign(static_cast<size_t>(width) * height, 0);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const std::uint8_t* p = &rgb[i * 3];
    const bool cga = bios_mode == CGA_BIOS_MODE;
    const Rgb* palette = cga ? CGA_PALETTE : PC_PALETTE.data();
    int found = -1;
    for (int c = 0; c < (cga ? 2 : 16) && found < 0; ++c) {
      if (std::equal(palette[c].begin(), palette[c].end(), p)) found = c;
    }
    // By now width, height and part of pixels have been overwritten, so the caller may use them
    // only after a true result.
    if (found < 0) {
      error = "a colour outside the PC palette";
      return false;
    }
    pixels[i] = static_cast<std::uint8_t>(found);
  }
  return true;
}

}  // namespace chart

#include "platform/palette_png.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

bool encode_palette_png(std::span<const std::uint8_t> indices, int width, int height,
                        std::span<const PngColour> palette, bool fast, std::vector<std::uint8_t>& out,
                        std::string& error) {
  out.clear();
  if (width <= 0 || height <= 0 || palette.empty() || palette.size() > 256 ||
      indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    error = "there is no picture to make";
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.colormap_entries = static_cast<png_uint_32>(palette.size());
  if (fast) image.flags = PNG_IMAGE_FLAG_FAST;
  // Opaque pictures get no alpha at all.
  const bool any_clear = std::any_of(palette.begin(), palette.end(), [](const PngColour& c) { return c.clear; });
  image.format = any_clear ? PNG_FORMAT_RGBA_COLORMAP : PNG_FORMAT_RGB_COLORMAP;
  const std::size_t channels = any_clear ? 4 : 3;
  std::array<std::uint8_t, 256 * 4> colormap{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    if (palette[i].clear) continue;  // all zero: see-through
    std::copy(palette[i].rgb.begin(), palette[i].rgb.end(), colormap.begin() + static_cast<std::ptrdiff_t>(i * channels));
    if (any_clear) colormap[i * channels + 3] = 0xFF;
  }
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  out.resize(size);
  const bool ok = png_image_write_to_memory(&image, out.data(), &size, 0, indices.data(), width,
                                            colormap.data()) != 0;
  if (!ok) error = std::string("cannot be made: ") + (image.message[0] ? image.message : "no memory");
  png_image_free(&image);
  out.resize(ok ? size : 0);
  return ok;
}

}  // namespace platform

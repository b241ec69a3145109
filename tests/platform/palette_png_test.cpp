// Palette PNGs and the colours a graphics screen shows: read back through
// libpng as any viewer would.
#include "platform/palette_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/shown_colours.h"

namespace {

using platform::PC_PALETTE;
using platform::PngColour;

// The PNG's pixels as RGBA, and whether it has alpha at all.
std::vector<std::uint8_t> decoded(const std::vector<std::uint8_t>& png, bool& alpha) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
  alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) << image.message;
  return rgba;
}

TEST(PalettePng, IndicesComeBackAsTheirColoursAndSeeThroughOnlyWhereAsked) {
  const std::vector<std::uint8_t> indices = {0, 1, 2, 2, 1, 0};
  std::vector<std::uint8_t> png;
  std::string error;
  for (const bool clear : {false, true}) {
    for (const bool fast : {false, true}) {
      const std::vector<PngColour> palette = {{PC_PALETTE[14], false}, {PC_PALETTE[1], false}, {{}, clear}};
      ASSERT_TRUE(platform::encode_palette_png(indices, 3, 2, palette, fast, png, error)) << error;
      bool alpha = false;
      const std::vector<std::uint8_t> rgba = decoded(png, alpha);
      EXPECT_EQ(alpha, clear);
      for (std::size_t i = 0; i < indices.size(); ++i) {
        const PngColour& c = palette[indices[i]];
        EXPECT_EQ(rgba[i * 4 + 3], c.clear ? 0 : 0xFF) << i;
        if (c.clear) continue;
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(rgba[i * 4 + k], c.rgb[k]) << i;
      }
    }
  }
  // Nothing to make of a size that does not match, nor of no palette.
  EXPECT_FALSE(platform::encode_palette_png(indices, 4, 2, std::vector<PngColour>(3), false, png, error));
  EXPECT_FALSE(platform::encode_palette_png(indices, 3, 2, {}, false, png, error));
  EXPECT_TRUE(png.empty());
}

TEST(ShownColours, CgaShowsWhiteAndTheOtherModesTheLowFourBits) {
  platform::GraphicsScreen s;
  s.pixels = {0, 1, 3, 15, 0x1F, 0x83, 7, 0, 9, 2};
  s.width = static_cast<int>(s.pixels.size());
  s.height = 1;
  std::vector<std::uint8_t> shown;
  s.bios_mode = platform::CGA_BIOS_MODE;
  platform::shown_colours(s, shown);
  EXPECT_EQ(shown, (std::vector<std::uint8_t>{0, 15, 15, 15, 15, 15, 15, 0, 15, 15}));
  s.bios_mode = 18;
  platform::shown_colours(s, shown);
  EXPECT_EQ(shown, (std::vector<std::uint8_t>{0, 1, 3, 15, 15, 3, 7, 0, 9, 2}));
}

}  // namespace

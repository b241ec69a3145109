// Palette PNGs and the colours a graphics screen shows: read back through
// libpng as any viewer would.
#include "platform/palette_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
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
    for (const auto packing : {platform::PngPacking::Small, platform::PngPacking::Fast}) {
      const std::vector<PngColour> palette = {{PC_PALETTE[14], false}, {PC_PALETTE[1], false}, {{}, clear}};
      ASSERT_TRUE(platform::encode_palette_png(indices, 3, 2, palette, packing, png, error)) << error;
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
  EXPECT_FALSE(platform::encode_palette_png(indices, 4, 2, std::vector<PngColour>(3), platform::PngPacking::Small, png, error));
  EXPECT_FALSE(platform::encode_palette_png(indices, 3, 2, {}, platform::PngPacking::Small, png, error));
  EXPECT_TRUE(png.empty());
}

// Every count of colours (so every depth of packing, and counts that leave
// packed values of no colour), narrow rows and wide ones (packed another
// way), rows given one at a time or a few at once, rows that repeat: the
// image reads back as its indices, through a table of them where given.
TEST(PalettePng, RowsComeBackExactAtEveryDepthWidthAndPieceOfRows) {
  struct Case {
    int colours, width, height, rows_at_once;
  };
  const Case cases[] = {{1, 5, 3, 1},    {2, 9, 4, 2},    {3, 7, 5, 5},   {4, 13, 6, 4},
                        {5, 3, 7, 1},    {16, 1, 9, 3},   {17, 11, 4, 1}, {256, 6, 3, 2},
                        {4, 1100, 6, 4}, {16, 700, 8, 3}, {3, 2100, 5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("colours " + std::to_string(c.colours) + " width " + std::to_string(c.width));
    std::vector<PngColour> palette;
    for (int i = 0; i < c.colours; ++i)
      palette.push_back({{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7)},
                         i == 1});
    // Pixel values c.colours apart map to one index through the table.
    std::array<std::uint8_t, 256> index_of{};
    for (std::size_t v = 0; v < index_of.size(); ++v) index_of[v] = static_cast<std::uint8_t>(v % static_cast<std::size_t>(c.colours));
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        pixels.push_back(static_cast<std::uint8_t>(y == 2 ? pixels[static_cast<std::size_t>((y - 1) * c.width + x)]
                                                          : (x * 31 + y * 17 + x / 50) % 256));
    for (const bool table : {false, true}) {
      std::vector<std::uint8_t> indices = pixels;
      if (!table)
        for (std::uint8_t& p : indices) p = index_of[p];
      platform::PalettePngWriter writer;
      std::vector<std::uint8_t> png;
      std::string error;
      ASSERT_TRUE(writer.start(c.width, c.height, palette, platform::PngPacking::Fast, png, error,
                               table ? &index_of : nullptr))
          << error;
      for (int y = 0; y < c.height; y += c.rows_at_once) {
        const int n = std::min(c.rows_at_once, c.height - y);
        ASSERT_TRUE(writer.rows(indices.data() + static_cast<std::size_t>(y * c.width), n, error)) << error;
      }
      ASSERT_TRUE(writer.finish(error)) << error;
      bool alpha = false;
      const std::vector<std::uint8_t> rgba = decoded(png, alpha);
      EXPECT_EQ(alpha, c.colours > 1);
      int wrong = 0;
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        const PngColour& want = palette[index_of[pixels[i]]];
        const bool same = want.clear ? rgba[i * 4 + 3] == 0
                                     : rgba[i * 4 + 3] == 0xFF && std::equal(want.rgb.begin(), want.rgb.end(), &rgba[i * 4]);
        wrong += !same;
      }
      EXPECT_EQ(wrong, 0) << (table ? "through the table" : "indices");
    }
  }
}

// A pixel with no colour of the palette, too few or too many rows: no
// image, and the writer makes the next one as well.
TEST(PalettePng, RowsThatDoNotFitMakeNoImage) {
  const std::vector<PngColour> palette = {{PC_PALETTE[1], false}, {PC_PALETTE[2], false}, {PC_PALETTE[3], false}};
  const std::vector<std::uint8_t> good = {0, 1, 2, 2, 1, 0}, bad = {0, 1, 2, 3, 1, 0};
  platform::PalettePngWriter writer;
  std::vector<std::uint8_t> png;
  std::string error;
  ASSERT_TRUE(writer.start(3, 2, palette, platform::PngPacking::Fast, png, error));
  EXPECT_FALSE(writer.rows(bad.data(), 2, error));
  EXPECT_NE(error.find("no colour of the palette"), std::string::npos) << error;
  EXPECT_FALSE(writer.finish(error));
  EXPECT_TRUE(png.empty());

  ASSERT_TRUE(writer.start(3, 2, palette, platform::PngPacking::Fast, png, error));
  EXPECT_TRUE(writer.rows(good.data(), 1, error));
  EXPECT_FALSE(writer.finish(error)) << "a row short";
  EXPECT_TRUE(png.empty());

  ASSERT_TRUE(writer.start(3, 2, palette, platform::PngPacking::Fast, png, error));
  EXPECT_FALSE(writer.rows(good.data(), 3, error)) << "a row over";
  ASSERT_TRUE(writer.start(3, 2, palette, platform::PngPacking::Small, png, error));
  EXPECT_TRUE(writer.rows(good.data(), 2, error));
  EXPECT_TRUE(writer.finish(error)) << error;
  bool alpha = true;
  const std::vector<std::uint8_t> rgba = decoded(png, alpha);
  EXPECT_FALSE(alpha);
  EXPECT_EQ(rgba[3 * 4 + 1], PC_PALETTE[3][1]);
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

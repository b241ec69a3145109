// The raster dump engine: turns a rectangle of the graphics screen into one
// printer job. The picture is scaled to a size in hundredths of an inch and
// turned a quarter turn (the screen's width runs down the paper, its right
// edge printed first), packed into bytes as the selected description says,
// wrapped in the description's command strings and written to the output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace print {

// Error codes of a job's result.
constexpr int RASTER_NO_DESCRIPTION = 1;  // no description has the requested id
constexpr int RASTER_UNSUPPORTED_MODE = 2;  // the screen is in no graphics mode the engine reads
constexpr int RASTER_NO_MEMORY = 6;       // the picture's buffers cannot be had
constexpr int RASTER_CANNOT_CREATE = 15;  // the output name cannot be opened or created
constexpr int RASTER_TEMPLATE = 513;      // undefined format letter in a command string
constexpr int RASTER_SHORT_WRITE = 516;   // the output took fewer bytes than written

// A short text for an error code, for the user.
const char* raster_error_text(int code);

// Where the engine reads the screen: one colour index per pixel, row major,
// width * height of them (the graphics framebuffer in practice). Pixels
// outside it read as colour 0.
struct PixelSource {
  int width = 0;
  int height = 0;
  const std::uint8_t* pixels = nullptr;
};

// The longest output name a job keeps.
constexpr std::size_t RASTER_OUTPUT_NAME_MAX = 39;

// One printer job: the description, where it goes, the picture in a BIOS
// video mode's layout (4, 5, 6, 13..18: the size the rectangle is clipped
// to and the pixel layout), and the rectangle (corners in any order)
// printed width x height hundredths of an inch (0 = from the other and the
// screen's 4:3 aspect), left and top hundredths from the paper's edges.
struct RasterJob {
  int printer_id = 0;       // the description's id
  std::string output;       // at most RASTER_OUTPUT_NAME_MAX characters are kept
  PixelSource picture;
  int bios_mode = 18;
  std::array<std::uint8_t, 16> ink_map{};  // non-zero: the colour prints on one-ink models
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int width = 0, height = 0, left = 0, top = 0;
};

// What a job came to: error 0 when it was written whole, else its code (an
// old print file is then left as it was).
struct RasterResult {
  int error = 0;
  bool ok() const { return error == 0; }
};

// Whether the engine reads pictures in a BIOS video mode.
bool raster_mode_supported(int bios_mode);

// Runs one job.
RasterResult raster_print(const RasterJob& job);

}  // namespace print

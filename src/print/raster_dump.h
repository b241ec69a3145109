// The raster dump engine: turns a rectangle of the graphics screen into one
// printer job. The picture is scaled to a size in hundredths of an inch and
// turned a quarter turn (the screen's width runs down the paper, its right
// edge printed first), packed into bytes as the selected description says,
// wrapped in the description's command strings and written to the output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace print {

// Error codes of raster_error.
constexpr int RASTER_NO_DESCRIPTION = 1;  // no description has the requested id
constexpr int RASTER_UNSUPPORTED_MODE = 2;  // the screen is in no graphics mode the engine reads
constexpr int RASTER_BAD_PORT = 3;        // status asked for a port outside 0..2
constexpr int RASTER_NO_MEMORY = 6;       // the picture's buffers cannot be had
constexpr int RASTER_CANNOT_CREATE = 15;  // the output name cannot be opened or created
constexpr int RASTER_TEMPLATE = 513;      // undefined format letter in a command string
constexpr int RASTER_SHORT_WRITE = 516;   // the output took fewer bytes than written

// The last error (0 = none).
extern int raster_error;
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
void raster_set_pixel_source(PixelSource source);

// The longest output name a job keeps.
constexpr std::size_t RASTER_OUTPUT_NAME_MAX = 39;

// 1, or 0 with error 1. Takes the description with this id and the output
// name (at most RASTER_OUTPUT_NAME_MAX characters are kept), sets the
// position values to 0 and clears the error.
int raster_select_printer(int id, std::string_view output_name);

// The geometry of a BIOS video mode (4, 5, 6, 13..18): the size a job's
// rectangle is clipped to and the pixel layout. Returns false, changing
// nothing, for another mode.
bool raster_set_video_mode(int mode);

// Non-zero entries: the screen colour prints (black) on one-ink models.
void raster_set_ink_map(const std::array<std::uint8_t, 16>& map);

// Runs one job: the rectangle (corners in any order, clipped to the screen)
// printed width x height hundredths of an inch (0 = from the other and the
// screen's 4:3 aspect), left and top hundredths from the paper's edges.
// 1 when the job ended without error, else 0.
int raster_print_rect(int x1, int y1, int x2, int y2, int width, int height, int left, int top);

// The BIOS printer status of parallel port 0..2 plus 256, or 0 with error 3.
int printer_port_status(int port);

}  // namespace print

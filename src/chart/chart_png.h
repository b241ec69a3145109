// The graphics screen as a PNG file: 16-colour indexed, with the PC's VGA
// palette, so a chart can be looked at and compared pixel for pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_request.h"

namespace chart {

// Writes a chart's picture (the CGA screen in black and white) in place of
// what path holds, following links (platform/file_replace.h); false when the
// file cannot be written, with the reason in error as a sentence about path
// ("cannot be written: No space left on device"). The old file is then kept.
bool write_screen_png(const std::string& path, const ChartPicture& screen, std::string& error);

// Reads a PNG back as colour indices of the palette of the BIOS mode; false
// when the file cannot be read or holds a colour outside that palette.
bool read_screen_png(const std::string& path, int bios_mode, int& width, int& height,
                     std::vector<std::uint8_t>& pixels, std::string& error);

}  // namespace chart

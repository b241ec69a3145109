// The colours a graphics screen's pixels show, as every front end and
// picture writer shows them: the two-colour CGA mode shows its one
// foreground colour as white, the other modes a pixel's low four bits.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/pc.h"

namespace platform {

constexpr int CGA_BIOS_MODE = 6;

constexpr std::uint8_t shown_colour(int bios_mode, std::uint8_t index) {
  if (bios_mode == CGA_BIOS_MODE) return index != 0 ? 15 : 0;
  return index & 15;
}
inline std::uint8_t shown_colour(const GraphicsScreen& s, std::uint8_t index) {
  return shown_colour(s.bios_mode, index);
}

// The colour each of the screen's pixels shows, one a pixel; the same for
// pixels in a BIOS mode's layout held elsewhere (a chart's picture).
void shown_colours(const GraphicsScreen& s, std::vector<std::uint8_t>& out);
void shown_colours(int bios_mode, std::span<const std::uint8_t> pixels, std::vector<std::uint8_t>& out);

}  // namespace platform

#include "platform/shown_colours.h"

#include <cstring>

namespace platform {

void shown_colours(const GraphicsScreen& s, std::vector<std::uint8_t>& out) {
  out.resize(s.pixels.size());
  if (s.bios_mode == CGA_BIOS_MODE) {
    for (std::size_t i = 0; i < s.pixels.size(); ++i) out[i] = shown_colour(CGA_BIOS_MODE, s.pixels[i]);
    return;
  }
  // Eight pixels at a time: this runs over the whole picture every frame.
  std::size_t i = 0;
  for (; i + 8 <= s.pixels.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.pixels.data() + i, 8);
    word &= 0x0F0F0F0F0F0F0F0FULL;
    std::memcpy(out.data() + i, &word, 8);
  }
  for (; i < s.pixels.size(); ++i) out[i] = shown_colour(s.bios_mode, s.pixels[i]);
}

}  // namespace platform

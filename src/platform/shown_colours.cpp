/*
 * Maps pixel bytes to the colours they show, one for one; the screen overload hands its mode and
 * pixels to the span one.
 */
#include "platform/shown_colours.h"

#include <cstring>

namespace platform {

void shown_colours(const GraphicsScreen& s, std::vector<std::uint8_t>& out) {
  shown_colours(s.bios_mode, s.pixels, out);
}

void shown_colours(int bios_mode, std::span<const std::uint8_t> pixels, std::vector<std::uint8_t>& out) {
  out.resize(pixels.size());
  if (bios_mode == CGA_BIOS_MODE) {
    for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = shown_colour(CGA_BIOS_MODE, pixels[i]);
    return;
  }
  // Eight pixels at a time: this runs over the whole picture every frame.
  std::size_t i = 0;
  for (; i + 8 <= pixels.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, pixels.data() + i, 8);
    // Must agree with shown_colour, which does the tail: 0x1F becomes 0x0F in both. 19 pixels take
    // two words and three single steps.
    word &= 0x0F0F0F0F0F0F0F0FULL;
    std::memcpy(out.data() + i, &word, 8);
  }
  for (; i < pixels.size(); ++i) out[i] = shown_colour(bios_mode, pixels[i]);
}

}  // namespace platform

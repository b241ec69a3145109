// The PC's 16 colours as a terminal shows them: the ANSI colour numbers, and
// the nearest colours of the 256-colour cube and grey ramp (which, unlike the
// first 16 entries, user themes leave alone). The colours themselves are the
// VGA palette of platform/palette.h.
#pragma once


#include "platform/palette.h"

namespace platform::terminal {

// PC colour numbers put red in bit 2 and blue in bit 0; ANSI colours the other
// way round.
constexpr int ansi_of(int pc) { return (pc & 0x8) | ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2); }

constexpr int VGA_256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};

}  // namespace platform::terminal

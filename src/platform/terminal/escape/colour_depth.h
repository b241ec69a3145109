// How many colours a terminal shows, and in what form the PC's 16 are sent.
#pragma once

namespace platform::terminal {

enum class ColourDepth {
  Mono,        // no colours: a monochrome display's attributes
  Console,     // the Linux console: 8 colours, bold for the bright ones, its palette the PC's own
  Colours8,    // 8 colours of some palette, bold for the bright ones
  Colours16,   // 16 colours of some palette
  Colours256,  // the 256-colour cube and grey ramp
  TrueColour,  // exact colours
};

}  // namespace platform::terminal

// What the terminal's terminfo entry says about it. Kept apart because
// <term.h> defines a macro for every capability name.
#pragma once

#include "platform/terminal/escape/colour_depth.h"

namespace platform::terminal {

struct TerminfoFacts {
  bool known = false;  // the entry was found
  int colours = -1;    // "colors", -1 when absent
  bool mouse = false;  // "kmous" is there: the terminal reports the mouse
};

TerminfoFacts terminfo_facts(const char* term);

// How many colours the terminal shows and whether it reports the mouse, from
// its entry and COLORTERM (colorterm, may be null). "truecolor" or "24bit"
// there means exact colours on any terminal with colours; a terminal without
// an entry on this machine that says so is taken as the modern,
// xterm-compatible terminal it is, with the mouse.
struct TerminalKind {
  ColourDepth depth = ColourDepth::Mono;
  bool mouse = false;
};
TerminalKind terminal_kind(const char* term, const char* colorterm);

}  // namespace platform::terminal

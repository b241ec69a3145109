// What the terminal's terminfo entry says about it. Kept apart because
// <term.h> defines a macro for every capability name.
#pragma once

namespace platform::terminal {

struct TerminfoFacts {
  bool known = false;  // the entry was found
  int colours = -1;    // "colors", -1 when absent
  bool mouse = false;  // "kmous" is there: the terminal reports the mouse
};

TerminfoFacts terminfo_facts(const char* term);

}  // namespace platform::terminal

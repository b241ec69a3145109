/*
 * Reads a terminal's colour count and mouse reporting from its terminfo entry, then weighs them
 * against COLORTERM to choose a colour depth.
 */
#include "platform/terminal/probe/terminfo_query.h"

#include <curses.h>
#include <term.h>

#include <cstring>

namespace platform::terminal {

TerminfoFacts terminfo_facts(const char* term) {
  TerminfoFacts f;
  if (!term || !*term) return f;
  int err = 0;
  // setupterm replaces cur_term, so the old one is kept and put back after the new entry is freed.
  TERMINAL* previous = cur_term;
  // -1: no descriptor, so nothing is asked of (or written to) the terminal.
  if (setupterm(term, -1, &err) != OK) return f;
  f.known = true;
  f.colours = tigetnum(const_cast<char*>("colors"));
  const char* kmous = tigetstr(const_cast<char*>("kmous"));
  // tigetstr gives null for an absent capability and -1 for a name that is no string capability;
  // neither may be dereferenced.
  f.mouse = kmous && kmous != reinterpret_cast<char*>(-1) && *kmous;
  del_curterm(cur_term);
  set_curterm(previous);
  return f;
}

TerminalKind terminal_kind(const char* term, const char* colorterm) {
  const TerminfoFacts f = terminfo_facts(term);
  const bool exact =
      colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
  TerminalKind k;
  k.mouse = f.mouse;
  if (exact && !f.known) {
    k.depth = ColourDepth::TrueColour;
    k.mouse = true;
  } else if (exact && f.colours >= 8) {
    k.depth = ColourDepth::TrueColour;
  } else if (f.colours >= 256) {
    k.depth = ColourDepth::Colours256;
  } else if (f.colours >= 16) {
    // A count of 88 lands here; an absent one, -1, passes no test of the count.
    k.depth = ColourDepth::Colours16;
  } else if (f.colours >= 8) {
    k.depth = ColourDepth::Colours8;
  }
  return k;
}

}  // namespace platform::terminal

#include "platform/terminal/terminfo_query.h"

#include <curses.h>
#include <term.h>

namespace platform::terminal {

TerminfoFacts terminfo_facts(const char* term) {
  TerminfoFacts f;
  if (!term || !*term) return f;
  // Given a place for the error, setupterm returns on an unknown terminal instead of ending the
  // program.
  int err = 0;
  TERMINAL* previous = cur_term;
  // -1: no descriptor, so nothing is asked of (or written to) the terminal.
  if (setupterm(term, -1, &err) != OK) return f;
  f.known = true;
  f.colours = tigetnum(const_cast<char*>("colors"));
  const char* kmous = tigetstr(const_cast<char*>("kmous"));
  // tigetstr returns null or -1 when there is no such string, so neither may be dereferenced.
  f.mouse = kmous && kmous != reinterpret_cast<char*>(-1) && *kmous;
  del_curterm(cur_term);
  set_curterm(previous);
  return f;
}

}  // namespace platform::terminal

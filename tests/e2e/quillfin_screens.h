// What the end-to-end tests of quillfin wait for and read back: the program
// started in a directory of the test's own, its main menu and its chart on
// the screen, and the files it leaves behind.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "pty_screen.h"
#include "screen_compare.h"

namespace e2e {

inline PtyProgram::Options quillfin_in(const TempDir& dir) {
  return program_options(QUILLFIN_BINARY, dir);
}

// The user's shell screen quillfin is started from, and must give back.
inline constexpr std::string_view SHELL_PROMPT = "user@host:~$ quillfin";
inline PtyProgram::Options quillfin_from_shell(const TempDir& dir) {
  return program_options(QUILLFIN_BINARY, dir, "\x1b[2J\x1b[H" + std::string(SHELL_PROMPT));
}

// The whole start-up screen is there (the terminal may get it in pieces):
// the menu, and the bottom rows drawn last.
inline bool menu_shown(const VirtualTerminal& t) {
  return t.text(10, 20, 38) == "C. Graphically display the predictions" &&
         t.text(23, 2, 12) == "South Dakota" && t.text(24, 78, 2) == "═╝";
}

// The chart of a year is up and its computation done: the status band is
// cleared at the end.
inline bool chart_done_in(const VirtualTerminal& t, int year) {
  return t.contains("Predictions { " + std::to_string(year) + " }") && t.contains("Best") &&
         !t.contains("Smoothing") && !t.contains("Calculating") && !t.contains("Performing");
}
inline bool chart_done(const VirtualTerminal& t) { return chart_done_in(t, 1994); }

// Through the date dialog: Esc in the day field opens the month menu, the
// month's key chooses it (its name then heads the calendar), the day is
// typed. False when a step does not show.
inline bool choose_date(PtyProgram& p, const char* month_key, const std::string& month, const char* day) {
  p.type("b");
  if (!p.wait_for_text("Enter the beginning day:") || !p.wait_for_text("Su Mo Tu We Th Fr Sa")) return false;
  p.key(VTERM_KEY_ESCAPE);
  if (!p.wait_for([](const VirtualTerminal& t) { return !t.contains("Enter the beginning day:"); })) return false;
  p.type(month_key);
  if (!p.wait_for_text(month)) return false;
  p.type(day);
  p.key(VTERM_KEY_ENTER);
  return true;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace e2e

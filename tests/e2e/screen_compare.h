// Whole-screen checks for the end-to-end tests: a test writes the screen it
// expects (every row's text, and a letter per cell for its colours) and
// compares it with what the terminal shows; a failure lists the rows that
// differ, with the columns marked, and the shown screen in the same form.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pty_screen.h"

namespace e2e {

// The cell mask: a cell whose attribute letter is this is not compared at
// all (text or colours), for what changes from run to run (today's date).
constexpr char ANY_CELL = '?';
// A cell whose text is compared and whose colours are not (a mark that
// stands on today's day).
constexpr char ANY_COLOUR = '*';

struct ExpectedScreen {
  // One row of UTF-8 text a line, as many cells as the terminal has columns.
  std::vector<std::string_view> text;
  // One letter a cell, the legend's key for its PC attribute byte (or
  // ANY_CELL, ANY_COLOUR). Empty: the colours are not compared.
  std::vector<std::string_view> attributes;
  std::map<char, int> legend;
};

// Whether the terminal shows exactly the expected screen.
testing::AssertionResult screen_is(const VirtualTerminal& shown, const ExpectedScreen& expected);

// The shown screen in the form of ExpectedScreen, its attributes lettered by
// legend ('#' for one the legend lacks).
std::string screen_dump(const VirtualTerminal& shown, const std::map<char, int>& legend);

}  // namespace e2e

// Whole-screen checks: a test writes the screen it expects (every row's
// text, and a letter per cell for its colours) and compares it with what a
// terminal shows (the end-to-end tests) or with the headless machine's video
// memory (the unit tests that run real dialogs); a failure lists the rows
// that differ, with the columns marked, and the shown screen in the same
// form.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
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

// The letters the whole-screen checks give the program's colours.
inline const std::map<char, int> QUILLFIN_COLOURS = {
    {'b', 0x1E},  // yellow on blue: the screen, frames, corner labels
    {'w', 0x1F},  // white on blue: corner values, the information window
    {'e', 0x6F},  // white on brown: status texts
    {'f', 0x6E},  // yellow on brown: menu frames
    {'m', 0x70},  // black on grey: menu lines
    {'h', 0x4E},  // yellow on red: the highlighted entry
    {'s', 0x07},  // grey on black: a menu's shadow
    {'a', 0xEE},  // blinking yellow on brown: a menu frame's arrow to a further menu or page
};

struct ExpectedScreen {
  // One row of UTF-8 text a line, as many cells as the terminal has columns.
  std::vector<std::string_view> text;
  // One letter a cell, the legend's key for its PC attribute byte (or
  // ANY_CELL, ANY_COLOUR). Empty: the colours are not compared.
  std::vector<std::string_view> attributes;
  std::map<char, int> legend;
};

// A screen as the comparison reads it: each cell's text in UTF-8 (a blank
// for an empty cell) and its PC attribute byte (-1 where a terminal shows
// colours the PC has no byte for), row by row.
struct ShownScreen {
  int rows = 0, cols = 0;
  std::vector<std::string> text;
  std::vector<int> attr;
  const std::string& text_at(int row, int col) const { return text[static_cast<std::size_t>(row * cols + col)]; }
  int attr_at(int row, int col) const { return attr[static_cast<std::size_t>(row * cols + col)]; }
};

// What a terminal shows.
ShownScreen shown_screen(const VirtualTerminal& terminal);
// The headless machine's text video memory, each character as the code
// page 437 glyph the PC's display shows.
ShownScreen headless_screen();

// The main menu as the program starts with a new profile. The status line's
// box holds today's date, so its size changes by the day: rows 1 to 3 are
// not compared.
inline const ExpectedScreen START_UP_SCREEN{
    {
        "╔══════════════════════════════════════════════════════════════════════════════╗",
        "║ (today's date)                                                               ║",
        "║                                                                              ║",
        "║                                                                              ║",
        "║                           ╒══════════════════════╕                           ║",
        "║                           │ Aurora, South Dakota │                           ║",
        "║                           ╘══════════════════════╛                           ║",
        "║                 ╔════════╣ Quillfin Predictions ╠════════╗                   ║",
        "║                 ║ A. Pick a location for predictions     ║                   ║",
        "║                 ║ B. Set the date for the predictions    ║                   ║",
        "║                 ║ C. Graphically display the predictions ║                   ║",
        "║                 ║ D. Search DataBase for a Specific name ║                   ║",
        "║                 ║ E. Add or Remove a Special selection   ║                   ║",
        "║                 ║ F. Assign a printer and output port    ║                   ║",
        "║                 ║ G. Read information about this program ║                   ║",
        "║                 ║ H. ♦ Quit/Exit/End/Abort/Stop/Escape ♦ ║                   ║",
        "║                 ╚════════════════════════════════════════╝                   ║",
        "║                                                                              ║",
        "║             ╒══════════════════════════════════════════════════╕             ║",
        "║             │ ► Printer output styled for Epson MX-80 » LPT1 ◄ │             ║",
        "║             ╘══════════════════════════════════════════════════╛             ║",
        "║                 ╒═════════════════════════════════════════╕                  ║",
        "║ Version:        │ Located 43°32' N, 98°35' W; Time Zone 6 │         Release: ║",
        "║ South Dakota    ╘═════════════════════════════════════════╛           'H'    ║",
        "╚══════════════════════════════════════════════════════════════════════════════╝",
    },
    {
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "b??????????????????????????????????????????????????????????????????????????????b",
        "b??????????????????????????????????????????????????????????????????????????????b",
        "b??????????????????????????????????????????????????????????????????????????????b",
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbeeeeeeeeeeeeeeeeeeeeeebbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbffffffffffffffffffffffffffffffffffffffffffbbbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbfhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhfssbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbfmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfssbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbffffffffffffffffffffffffffffffffffffffffffssbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbbbssssssssssssssssssssssssssssssssssssssssssbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeebbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbbeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeebbbbbbbbbbbbbbbbbbbb",
        "bbwwwwwwwwwwwwbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbwwwbbbbb",
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    },
    QUILLFIN_COLOURS};

// The fresh machine's screen: every cell a blank in grey on black.
inline constexpr std::string_view FRESH_TEXT_ROW =
    "                                                                                ";
inline constexpr std::string_view FRESH_COLOUR_ROW =
    "ssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss";
inline const ExpectedScreen FRESH_SCREEN{std::vector<std::string_view>(25, FRESH_TEXT_ROW),
                                         std::vector<std::string_view>(25, FRESH_COLOUR_ROW), QUILLFIN_COLOURS};

// One row of an expectation: its text and its colour letters.
struct ExpectedRow {
  int row;
  std::string_view text;
  std::string_view attributes;
};

// The base screen with the given rows written over it: an expectation that
// differs from a known screen in a few rows names only those.
inline ExpectedScreen with_rows(ExpectedScreen base, std::initializer_list<ExpectedRow> rows) {
  for (const ExpectedRow& r : rows) {
    base.text.at(static_cast<std::size_t>(r.row)) = r.text;
    base.attributes.at(static_cast<std::size_t>(r.row)) = r.attributes;
  }
  return base;
}

// The fresh machine's screen with the three status lines the shell tests'
// place draws on 2 January 1994 (Pierre, in Hughes, 44 22' N 100 21' W,
// time zone 6): the date on rows 1 to 3, the area on 4 to 6, the location
// and the corners on 21 to 23.
inline const ExpectedScreen STATUS_LINES_SCREEN = with_rows(FRESH_SCREEN, {
    {1, "               ╒═══════════════════════════════════════════════╕                ",
     "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs"},
    {2, "               │ ► Predictions for Pierre on January 2, 1994 ◄ │                ",
     "sbbbbbbbbbbbbbbbeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeebbbbbbbbbbbbbbbbs"},
    {3, "               ╘═══════════════════════════════════════════════╛                ",
     "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs"},
    {4, "                            ╒══════════════════════╕                            ",
     "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs"},
    {5, "                            │ Hughes, South Dakota │                            ",
     "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbeeeeeeeeeeeeeeeeeeeeeebbbbbbbbbbbbbbbbbbbbbbbbbbbbs"},
    {6, "                            ╘══════════════════════╛                            ",
     "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs"},
    {21, "                  ╒══════════════════════════════════════════╕                  ",
     "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs"},
    {22, "  Version:        │ Located 44°22' N, 100°21' W; Time Zone 6 │        Release:  ",
     "sbbbbbbbbbbbbbbbbbbeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeebbbbbbbbbbbbbbbbbbs"},
    {23, "  South Dakota    ╘══════════════════════════════════════════╛          'H'     ",
     "sbwwwwwwwwwwwwbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbwwwbbbbs"},
});

// Whether the screen is exactly the expected one.
testing::AssertionResult screen_is(const ShownScreen& shown, const ExpectedScreen& expected);
testing::AssertionResult screen_is(const VirtualTerminal& shown, const ExpectedScreen& expected);
// Whether the rectangle whose top left cell is (top, left) is exactly the
// expected one: the expectation's rows, all as wide as its first, stand
// for that many rows and columns of the screen.
testing::AssertionResult region_is(const ShownScreen& shown, int top, int left, const ExpectedScreen& expected);

// The shown screen in the form of ExpectedScreen, its attributes lettered by
// legend ('#' for one the legend lacks).
std::string screen_dump(const ShownScreen& shown, const std::map<char, int>& legend);
std::string screen_dump(const VirtualTerminal& shown, const std::map<char, int>& legend);

}  // namespace e2e

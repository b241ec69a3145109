// The one writer of what goes to the terminal: numbers, characters, cursor
// moves, and the PC's colours at every depth.
#include "platform/terminal/escape/escape_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using platform::terminal::ColourDepth;

TEST(EscapeWriter, NumbersCharactersAndMoves) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {[] { std::string s; platform::terminal::append_int(0, s); return s; }(), "0"},
      {[] { std::string s; platform::terminal::append_int(-42, s); return s; }(), "-42"},
      {[] { std::string s; platform::terminal::append_int(INT_MIN, s); return s; }(), "-2147483648"},
      {[] { std::string s; platform::terminal::append_int(INT_MAX, s); return s; }(), "2147483647"},
      {[] { std::string s; platform::terminal::append_utf8(U'A', s); return s; }(), "A"},
      {[] { std::string s; platform::terminal::append_utf8(U'\u00e9', s); return s; }(), "\xc3\xa9"},
      {[] { std::string s; platform::terminal::append_utf8(U'\u2588', s); return s; }(), "\xe2\x96\x88"},
      {[] { std::string s; platform::terminal::append_utf8(U'\U0001FB00', s); return s; }(), "\xf0\x9f\xac\x80"},
      {[] { std::string s; platform::terminal::append_move_to(0, 0, s); return s; }(), "\x1b[1H"},
      {[] { std::string s; platform::terminal::append_move_to(4, 9, s); return s; }(), "\x1b[5;10H"},
      {[] { std::string s; platform::terminal::append_move_right(1, s); return s; }(), "\x1b[C"},
      {[] { std::string s; platform::terminal::append_move_right(7, s); return s; }(), "\x1b[7C"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

std::string colours(int fg, int bg, ColourDepth depth) {
  std::string s;
  platform::terminal::append_colours(fg, bg, depth, s);
  return s;
}

TEST(EscapeWriter, ColoursAtEveryDepth) {
  struct Case {
    int fg, bg;
    ColourDepth depth;
    const char* want;
  } cases[] = {
      // Yellow on brown, the main menu's title.
      {14, 6, ColourDepth::TrueColour, "\x1b[38;2;255;255;85;48;2;170;85;0m"},
      {14, 6, ColourDepth::Colours256, "\x1b[38;5;227;48;5;130m"},
      {14, 6, ColourDepth::Colours16, "\x1b[93;41m"},   // brown as red, not as the yellow
      {14, 6, ColourDepth::Colours8, "\x1b[0;1;33;41m"},
      {14, 6, ColourDepth::Console, "\x1b[0;1;33;43m"},  // the console's yellow is the PC's brown
      // Red on brown would be red on red with a palette of the terminal's own.
      {4, 6, ColourDepth::Colours16, "\x1b[97;41m"},
      {4, 6, ColourDepth::Console, "\x1b[0;31;43m"},
      // White on light grey with 8 colours: bold white on white.
      {15, 7, ColourDepth::Colours8, "\x1b[0;30;47m"},
      {15, 7, ColourDepth::Colours16, "\x1b[97;47m"},
      // Black on black stays what it was meant to be: nothing to see.
      {0, 0, ColourDepth::Colours16, "\x1b[30;40m"},
      {0, 0, ColourDepth::Mono, "\x1b[0;8m"},
      // A bright ground (a picture's band) where the terminal has one.
      {0, 14, ColourDepth::Colours16, "\x1b[30;103m"},
      {0, 14, ColourDepth::Colours8, "\x1b[0;30;43m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colours(c.fg, c.bg, c.depth), c.want) << c.fg << " on " << c.bg << " at depth " << static_cast<int>(c.depth);
  }
  EXPECT_EQ(platform::terminal::attribute_sgr(0x9E, ColourDepth::Colours256), "\x1b[0;38;5;227;48;5;19;5m");
}

}  // namespace

namespace {

TEST(EscapeWriter, AMoveFromAKnownCellTakesTheShortestWay) {
  struct Case {
    int from_row, from_col, row, col;
    const char* want;
  } cases[] = {
      {16, 281, 17, 279, "\x1b[B\b\b"},    // down a row, back to a column of symbols
      {16, 281, 17, 281, "\x1b[B"},
      {16, 281, 18, 277, "\x1b[2B\x1b[4D"},
      {16, 200, 16, 203, "\x1b[3C"},
      {30, 10, 2, 10, "\x1b[28A"},
      {16, 281, 90, 3, "\x1b[91;4H"},     // far off, CUP is shorter
      {0, 5, 0, 0, "\x1b[1H"},
  };
  for (const Case& c : cases) {
    std::string s;
    platform::terminal::append_move_from(c.from_row, c.from_col, c.row, c.col, s);
    EXPECT_EQ(s, c.want) << c.from_row << "," << c.from_col << " to " << c.row << "," << c.col;
  }
}

TEST(EscapeWriter, ColoursInEffectAreNotSentAgain) {
  struct Case {
    int was_fg, was_bg, fg, bg;
    ColourDepth depth;
    const char* want;
  } cases[] = {
      {15, 0, 0, 0, ColourDepth::Colours256, "\x1b[38;5;16m"},
      {15, 0, 15, 1, ColourDepth::Colours256, "\x1b[48;5;19m"},
      {15, 0, 14, 6, ColourDepth::Colours256, "\x1b[38;5;227;48;5;130m"},
      {15, 0, 15, 0, ColourDepth::Colours256, ""},
      {15, 0, 14, 0, ColourDepth::TrueColour, "\x1b[38;2;255;255;85m"},
      {15, 0, 14, 0, ColourDepth::Colours16, "\x1b[93m"},
      // Red on brown shows white on red: the foreground changes with the
      // background.
      {4, 0, 4, 6, ColourDepth::Colours16, "\x1b[97;41m"},
      // Depths that start from the defaults send both.
      {15, 0, 14, 0, ColourDepth::Colours8, "\x1b[0;1;33;40m"},
      {15, 0, 7, 0, ColourDepth::Mono, "\x1b[0m"},
      {-1, -1, 14, 6, ColourDepth::Colours256, "\x1b[38;5;227;48;5;130m"},
  };
  for (const Case& c : cases) {
    std::string s;
    platform::terminal::append_colours_from(c.was_fg, c.was_bg, c.fg, c.bg, c.depth, s);
    EXPECT_EQ(s, c.want) << c.was_fg << " on " << c.was_bg << " to " << c.fg << " on " << c.bg;
  }
}

}  // namespace

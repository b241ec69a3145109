// The chart as a user meets it: 'C' in the main menu, the cursor read-out,
// the species table toggle, and the two ways back to the menu.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "quillfin_screens.h"

namespace {

using e2e::PtyProgram;
using e2e::TempDir;
using e2e::VirtualTerminal;
using e2e::chart_done;
using e2e::menu_shown;
constexpr auto program_in = e2e::quillfin_in;

// How many of the species table's names can be read. Names that share
// character cells may hide parts of each other, so not all eight need be.
int species_names(const VirtualTerminal& t) {
  // Each name found anywhere on the screen adds one. Largemouth and Striped are looked for without
  // their Bass, so a name whose second word is hidden still counts.
  int n = 0;
  for (const char* name : {"Catfish", "Crappie", "Largemouth", "Striped", "Sunfish", "Trout",
                           "Walleye", "White Bass"})
    n += t.contains(name);
  return n;
}

// Half of the names is taken as proof that the table is drawn. The toggle test waits for exactly
// none, so a count of 1 to 3 satisfies neither condition and the wait goes on.
bool chart_shown(const VirtualTerminal& t) { return chart_done(t) && species_names(t) >= 4; }

TEST(Chart, OpensFromTheMenuReadsTheCursorTogglesTheTableAndReturns) {
  TempDir dir;
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  // Kept from before the chart opens. The return is judged by comparing the whole screen text with
  // it, so a leftover of the chart anywhere fails the test.
  const std::string menu = p.screen().screen_text();

  p.type("c");
  ASSERT_TRUE(p.wait_for(chart_shown)) << p.screen().screen_text();
  // Column 637 stands for 16:00 standard time of the day before plus 636
  // columns of 6 minutes: 7:36, or 8:36 in daylight time (today decides).
  auto reads = [](const char* standard, const char* daylight) {
    // The inner lambda runs after reads has returned, so it copies the two pointers; a capture by
    // reference would dangle.
    return [=](const VirtualTerminal& t) { return t.contains(standard) || t.contains(daylight); };
  };
  // No read-out while the cursor is at the edge.
  EXPECT_FALSE(reads("7:36", "8:36")(p.screen()));
  // 636 columns of 6 minutes are 63 hours 36 minutes, and 16:00 plus that is 7:36 on the third day
  // after. The first Left makes the read-out appear, the second goes one column back and so to
  // 7:30.
  p.key(VTERM_KEY_LEFT);
  ASSERT_TRUE(p.wait_for(reads("7:36", "8:36"))) << p.screen().screen_text();
  p.key(VTERM_KEY_LEFT);
  ASSERT_TRUE(p.wait_for(reads("7:30", "8:30"))) << p.screen().screen_text();

  // Both cases of the letter are tried, one to hide the table and the other to bring it back. A
  // blank screen holds no names either, so chart_done is asked for as well.
  p.type("t");
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) {
    return chart_done(t) && species_names(t) == 0;
  })) << p.screen().screen_text();
  p.type("T");
  ASSERT_TRUE(p.wait_for(chart_shown)) << p.screen().screen_text();

  // Escape is sent twice: from the chart it leads back to the menu, from the menu it ends the
  // program, which must then give status 0.
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(p.wait_for([&](const VirtualTerminal& t) { return t.screen_text() == menu; }))
      << p.screen().screen_text();

  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

// Shrunk below 80x25 the chart gives way to the size message, as the menus
// do, and keys do nothing; grown again it is back whole, as it was.
TEST(Chart, TooSmallTerminalShowsTheSizeMessageUntilItGrows) {
  TempDir dir;
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  p.type("c");
  ASSERT_TRUE(p.wait_for(chart_shown)) << p.screen().screen_text();
  const std::string chart = p.screen().screen_text();
  p.resize(20, 60);
  ASSERT_TRUE(p.wait_for_text("at least 80 x 25")) << p.screen().screen_text();
  EXPECT_FALSE(p.screen().contains("Predictions {")) << p.screen().screen_text();
  p.key(VTERM_KEY_LEFT);
  p.type("t");
  p.settle();
  p.resize(25, 80);
  ASSERT_TRUE(p.wait_for([&](const VirtualTerminal& t) { return t.screen_text() == chart; }))
      << p.screen().screen_text();
  p.key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

// quillfin --year 2026: the status line, the calendar and the chart are of
// 2026, which has no 29 February.
TEST(Chart, AnotherYearFromTheCommandLine) {
  TempDir dir;
  PtyProgram::Options o = program_in(dir);
  o.args = {"--year", "2026"};
  PtyProgram p(o);
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  EXPECT_NE(p.screen().text(2).find(", 2026 ◄"), std::string::npos) << p.screen().text(2);
  // The padded month is the calendar's heading, 22 cells wide as in the screen below. The padding
  // tells it from the entry B. February in the month menu, which has a single space before the
  // name.
  ASSERT_TRUE(e2e::choose_date(p, "b", "       February       ", "29")) << p.screen().screen_text();
  // 1 February 2026 is a Sunday; the 29th is refused, the 28th taken.
  ASSERT_TRUE(p.wait_for_text("Out of Range, Rekey")) << p.screen().screen_text();
  // Today's date is in the status line, the day field and the calendar's mark.
  const e2e::ExpectedScreen refused{
      {
          "╔══════════════════════════════════════════════════════════════════════════════╗",
          "║ (today's date)                                                               ║",
          "║                                                                              ║",
          "║                                                                              ║",
          "║                           ╒══════════════════════╕                           ║",
          "║       ╓────╢ Month ? ╟─────╖Aurora, South Dakota │                           ║",
          "║       ║ A. January         ║═════════════════════╛                           ║",
          "║       ║ B. February        ║uillfin Predictions ╠════════╗                   ║",
          "║       ║ C. March           ║location for predictions     ║                   ║",
          "║       ║ D. April           ║ date for the predictions    ║                   ║",
          "║       ║ E. May             ║ally display the predictions ║                   ║",
          "║       ║ F.╒═══════════════════════════════╕Spe┌──────────────────────┐       ║",
          "║       ║ G.│  Enter the beginning day:  dd │l s│       February       │       ║",
          "║       ║ H.╘═════ Out of Range, Rekey ═════╛utp│ Su Mo Tu We Th Fr Sa │       ║",
          "║       ║ I. September       ║formation about th│  1  2  3  4  5  6  7 │       ║",
          "║       ║ J. October         ║Exit/End/Abort/Sto│  8  9 10 11 12 13 14 │       ║",
          "║       ║ K. November        ║══════════════════│ 15 16 17 18 19 20 21 │       ║",
          "║       ║ L. December        ║                  │ 22 23 24 25 26 27 28 │       ║",
          "║       ╙────────────────────╜══════════════════│                      │       ║",
          "║             │ ► Printer output styled for Epso│                      │       ║",
          "║             ╘═════════════════════════════════└──────────────────────┘       ║",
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
          "bbbbbbbbffffffffffffffffffffffeeeeeeeeeeeeeeeeeeeeebbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
          "bbbbbbbbfmmmmmmmmmmmmmmmmmmmmfssbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
          "bbbbbbbbfhhhhhhhhhhhhhhhhhhhhfssffffffffffffffffffffffffffffbbbbbbbbbbbbbbbbbbbb",
          "bbbbbbbbfmmmmmmmmmmmmmmmmmmmmfssmmmmmmmmmmmmmmmmmmmmmmmmmmmfssbbbbbbbbbbbbbbbbbb",
          "bbbbbbbbfmmmmmmmmmmmmmmmmmmmmfsshhhhhhhhhhhhhhhhhhhhhhhhhhhfssbbbbbbbbbbbbbbbbbb",
          "bbbbbbbbfmmmmmmmmmmmmmmmmmmmmfssmmmmmmmmmmmmmmmmmmmmmmmmmmmfssbbbbbbbbbbbbbbbbbb",
          "bbbbbbbbfmmmfffffffffffffffffffffffffffffffffmmmffffffffffffffffffffffffbbbbbbbb",
          "bbbbbbbbfmmmfmmmmmmmmmmmmmmmmmmmmmmmmmmmm??mfssmfmmmmmmmmmmmmmmmmmmmmmmfssbbbbbb",
          "bbbbbbbbfmmmfffffffffffffffffffffffffffffffffssmfmmmmmmmmmmmmmmmmmmmmmmfssbbbbbb",
          "bbbbbbbbfmmmmmsssssssssssssssssssssssssssssssssmfm********************mfssbbbbbb",
          "bbbbbbbbfmmmmmmmmmmmmmmmmmmmmfssmmmmmmmmmmmmmmmmfm********************mfssbbbbbb",
          "bbbbbbbbfmmmmmmmmmmmmmmmmmmmmfssfffffffffffffffffm********************mfssbbbbbb",
          "bbbbbbbbfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssfm********************mfssbbbbbb",
          "bbbbbbbbffffffffffffffffffffffssbbbbbbbbbbbbbbbbfm********************mfssbbbbbb",
          "bbbbbbbbbbsssssssssssssssssssssseeeeeeeeeeeeeeeefmmmmmmmmmmmmmmmmmmmmmmfssbbbbbb",
          "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbffffffffffffffffffffffffssbbbbbb",
          "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbssssssssssssssssssssssssbbbbbb",
          "bbbbbbbbbbbbbbbbbbbeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeebbbbbbbbbbbbbbbbbbbb",
          "bbwwwwwwwwwwwwbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbwwwbbbbb",
          "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
      },
      e2e::QUILLFIN_COLOURS};
  // The refused day must leave the month menu, the day box and the calendar standing, with the
  // error in the box's lower frame. In the colour rows ? lies over the status lines and the
  // two-digit day field, and * over the calendar's day rows, where today's date makes the cells
  // differ between runs.
  EXPECT_TRUE(e2e::screen_is(p.screen(), refused));
  p.type("28");
  p.key(VTERM_KEY_ENTER);
  ASSERT_TRUE(p.wait_for_text("on February 28, 2026 ◄")) << p.screen().screen_text();
  p.type("c");
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) {
    return e2e::chart_done_in(t, 2026) && species_names(t) >= 4;
  })) << p.screen().screen_text();
  // 1 February is a Sunday, so the 28th, 27 days later, is a Saturday. The chart runs on into the
  // next day, which must be 1 March because this year has no 29th.
  EXPECT_TRUE(p.screen().contains("Sat Feb 28")) << p.screen().screen_text();
  EXPECT_TRUE(p.screen().contains("Sun Mar 01")) << p.screen().screen_text();
  p.key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

// The chart of 10 March in symbols at 80x25, read back cell by cell: each
// band is a row of its own colour with its rise and set times in it as
// black characters, and nothing else is a solid cell.
TEST(Chart, SymbolsAt80x25ShowEachBandInItsColourWithItsTimes) {
  TempDir dir;
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  ASSERT_TRUE(e2e::choose_date(p, "c", "        March         ", "10")) << p.screen().screen_text();
  ASSERT_TRUE(p.wait_for_text("March 10, 1994"));
  p.type("c");
  ASSERT_TRUE(p.wait_for(chart_shown)) << p.screen().screen_text();
  const VirtualTerminal& t = p.screen();

  struct Band {
    const char* name;
    int colour;
    int row = -1;
  };
  Band bands[] = {{"moon", 14}, {"sun", 12}};
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      const e2e::Cell cell = t.cell(r, c);
      EXPECT_TRUE(cell.bg == 0 || cell.bg == 12 || cell.bg == 14) << r << "," << c << " bg " << cell.bg;
      // A full block fills its cell with the foreground colour and would look solid while the
      // background stays 0, so the text has to be checked as well.
      EXPECT_NE(cell.text, "█") << r << "," << c;
      for (Band& b : bands)
        if (cell.bg == b.colour) {
          // The first cell of a colour sets the row and the later ones must agree. A band on rows
          // 5 and 6 fails once, at its first cell on row 6, because the row is then moved on.
          EXPECT_TRUE(b.row < 0 || b.row == r) << b.name << " band on rows " << b.row << " and " << r;
          b.row = r;
        }
    }
  for (const Band& b : bands) {
    SCOPED_TRACE(b.name);
    // Stops here if the colour was nowhere on the screen, as the initial row of -1 must not reach
    // t.cell below.
    ASSERT_GE(b.row, 0) << t.screen_text();
    // One character a cell, symbols as dots.
    std::string row;
    for (int c = 0; c < 80; ++c) {
      const std::string ch = t.cell(b.row, c).text;
      // Keeps string positions equal to screen columns, so that an index found in row can be
      // passed to t.cell. A symbol of three UTF-8 bytes would otherwise shift what follows by two;
      // a cell without text becomes a space.
      row += ch.size() == 1 ? ch[0] : ch.empty() ? ' ' : '.';
    }
    // A time: one or two digits, a colon and two digits, black on the band.
    int times = 0;
    for (std::size_t colon = row.find(':'); colon != std::string::npos; colon = row.find(':', colon + 1)) {
      // A time needs a character before the colon and two after it. In 80 columns a colon at 77
      // still has room, one at 78 does not.
      if (colon < 1 || colon + 2 >= row.size()) continue;
      // With two digits before the colon the time starts at the first: 12:05 starts two places to
      // the left, 6:05 after a space only one. If that single place is no digit, the check below
      // rejects it.
      const std::size_t first = colon >= 2 && std::isdigit(static_cast<unsigned char>(row[colon - 2])) ? colon - 2 : colon - 1;
      bool in_band = true;
      for (std::size_t c = first; c <= colon + 2; ++c)
        in_band &= std::isdigit(static_cast<unsigned char>(row[c])) || c == colon;
      // Digits alone are not enough: a time written elsewhere on the row lacks the band's
      // background and is not counted.
      for (std::size_t c = first; c <= colon + 2; ++c)
        in_band &= t.cell(b.row, static_cast<int>(c)).fg == 0 && t.cell(b.row, static_cast<int>(c)).bg == b.colour;
      times += in_band;
    }
    EXPECT_GE(times, 2) << row;
    // Its labels stand beside it in its colour.
    const std::size_t rise = row.find("Rise");
    ASSERT_NE(rise, std::string::npos) << row;
    // The foreground is compared here, since the label is written beside the band and not on it.
    // Its first letter stands for the whole word.
    EXPECT_EQ(t.cell(b.row, static_cast<int>(rise)).fg, b.colour);
  }
  // Rows count from the top, so this wants the moon's band above the sun's.
  EXPECT_LT(bands[0].row, bands[1].row);
  p.key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(p.wait_for(menu_shown));
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

TEST(Chart, CtrlCReturnsToTheRestoredMenu) {
  TempDir dir;
  PtyProgram p(program_in(dir));
  ASSERT_TRUE(p.wait_for(menu_shown)) << p.screen().screen_text();
  const std::string menu = p.screen().screen_text();
  p.type("c");
  ASSERT_TRUE(p.wait_for(chart_shown)) << p.screen().screen_text();
  p.ctrl('c');
  // If Ctrl-C ended the program instead of the chart, the menu would not come back and this wait
  // would fail.
  ASSERT_TRUE(p.wait_for([&](const VirtualTerminal& t) { return t.screen_text() == menu; }))
      << p.screen().screen_text();
  // The program still runs and takes keys: a second chart opens afresh.
  p.type("c");
  ASSERT_TRUE(p.wait_for(chart_shown)) << p.screen().screen_text();
  p.key(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(p.wait_for(menu_shown));
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 0);
}

}  // namespace

/*
 * Checks the wording of the status lines and how they land on the 80-column text screen. The
 * wording tests fill in the fixture's choices_.selection and compare the strings built from it.
 * The drawing tests call the shell directly on the headless machine and then compare characters
 * and colours cell by cell, either over a few rows or over the whole screen. No input is scripted,
 * because nothing here runs the program's own loop.
 */
#include "shell/status_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/user_choices.h"
#include "screen_compare.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// Empty because TEST_F takes the suite's name from the class. googletest builds a new object for
// each test, so changes to choices_ don't reach the next one.
class StatusLines : public ShellTest {};

TEST_F(StatusLines, Texts) {
  struct Case {
    const char* place;
    // Months count from 0, so 6 is July. Latitude and longitude hold degrees times 100 plus
    // minutes: 4305 is 43 degrees 05 minutes, and the minutes keep their leading zero.
    int month, day, latitude, longitude, time_zone;
    const char* date_line;
    const char* location_line;
  };
  // The literals are split after \xF8 because a hex escape takes in every hex digit that follows,
  // so the minutes would become part of it. The names cover a leading dot, and a dot with blanks
  // on both sides of the name.
  const Case cases[] = {
      {"Pierre", 0, 2, 4422, 10021, 6, " \x10 Predictions for Pierre on January 2, 1994 \x11 ",
       " Located 44\xF8" "22' N, 100\xF8" "21' W; Time Zone 6 "},
      {".Rapid City", 6, 31, 4305, 10020, 7,
       " \x10 Predictions for Rapid City on July 31, 1994 \x11 ",
       " Located 43\xF8" "05' N, 100\xF8" "20' W; Time Zone 7 "},
      {". Oral  ", 11, 9, 4300, 9609, 6, " \x10 Predictions for Oral on December 9, 1994 \x11 ",
       " Located 43\xF8" "00' N, 96\xF8" "09' W; Time Zone 6 "},
  };
  for (const Case& c : cases) {
    set_place_name(c.place);
    choices_.selection.month = c.month;
    choices_.selection.day = c.day;
    choices_.selection.latitude = c.latitude;
    choices_.selection.longitude = c.longitude;
    choices_.selection.time_zone = c.time_zone;
    EXPECT_EQ(shell::status_date_text(choices_.selection), c.date_line);
    EXPECT_EQ(shell::status_location_text(choices_.selection), c.location_line);
  }
  // Outside the loop, as no case changes the area name that SetUp gives.
  EXPECT_EQ(shell::status_area_text(choices_.selection), " Hughes, South Dakota ");
}

// The cases in Texts leave the year alone and expect 1994; this one shows that the date line
// follows the selection's year.
TEST_F(StatusLines, TheYearOfThePredictions) {
  set_place_name("Pierre");
  choices_.selection.year = 2027;
  choices_.selection.month = 5;
  choices_.selection.day = 15;
  EXPECT_EQ(shell::status_date_text(choices_.selection), " \x10 Predictions for Pierre on June 15, 2027 \x11 ");
}

TEST_F(StatusLines, UndottingShowsTheNameWithoutItsDotAndKeepsTheStoredName) {
  set_place_name("....Pond");
  // Only one dot goes, so four become three. If drawing shortened the stored name, the second pass
  // would show two. The match starts at 2, after a blank and the \x10 arrow.
  for (int redraw = 0; redraw < 3; ++redraw)
    EXPECT_EQ(shell::status_date_text(choices_.selection).find(" Predictions for ...Pond on "), 2u);
  EXPECT_EQ(choices_.selection.place_name, "....Pond");
  // A writable array, since name_undot is also given names it has to trim at both ends. In the
  // next case a dot at the end stays.
  char dotted[] = ". Wall ";
  EXPECT_STREQ(shell::name_undot(dotted), "Wall");
  char plain[] = "Wall.";
  EXPECT_STREQ(shell::name_undot(plain), "Wall.");
  EXPECT_EQ(shell::name_undot(nullptr), nullptr);
}

TEST_F(StatusLines, FramedTextCentredOnItsRow) {
  // Rows 4 to 6: the framed text centred, the rows blanked in the screen's
  // colour between the outer frame's sides only (columns 0 and 79 keep the
  // fresh machine's grey on black).
  struct Case {
    std::string text;
    // Two pictures of the same three rows, one character per cell: first the glyphs, then a letter
    // for each cell's colour. The frame shares the blanked row's b; only the text itself is e.
    e2e::ExpectedScreen rows;
  };
  // An odd cell left over goes to the right: ABC with its frame is 5 wide, leaving 37 columns
  // before it and 38 after, while ABCD has 37 on both sides. 76 characters are the most that fit.
  const Case cases[] = {
      {"ABC",
       {{
            "                                     ╒═══╕                                      ",
            "                                     │ABC│                                      ",
            "                                     ╘═══╛                                      ",
        },
        {
            "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs",
            "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbeeebbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs",
            "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs",
        },
        e2e::QUILLFIN_COLOURS}},
      {"ABCD",
       {{
            "                                     ╒════╕                                     ",
            "                                     │ABCD│                                     ",
            "                                     ╘════╛                                     ",
        },
        {
            "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs",
            "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbeeeebbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs",
            "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs",
        },
        e2e::QUILLFIN_COLOURS}},
      {std::string(76, 'x'),
       {{
            " ╒════════════════════════════════════════════════════════════════════════════╕ ",
            " │xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx│ ",
            " ╘════════════════════════════════════════════════════════════════════════════╛ ",
        },
        {
            "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs",
            "sbeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeebs",
            "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs",
        },
        e2e::QUILLFIN_COLOURS}},
  };
  for (const Case& c : cases) {
    // SetUp readies the machine for the first case only. Without this, cells or the text attribute
    // left by one case could meet the next one's expectations.
    fresh_machine();
    shell::status_line(c.text, 5);
    EXPECT_TRUE(e2e::region_is(e2e::headless_screen(), 4, 0, c.rows)) << c.text;
    EXPECT_EQ(screen::text_attr(-1), 0x1E);
  }
}

// Of 100 characters 76 remain: 80 columns less the outer frame's two and the text's own two sides.
// The whole screen is compared, so any spill onto another row would show.
TEST_F(StatusLines, TooLongTextKeepsInsideTheScreenFrame) {
  shell::status_line(std::string(100, 'y'), 5);
  const e2e::ExpectedScreen framed = e2e::with_rows(e2e::FRESH_SCREEN, {
      {4, " ╒════════════════════════════════════════════════════════════════════════════╕ ",
       "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs"},
      {5, " │yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy│ ",
       "sbeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeebs"},
      {6, " ╘════════════════════════════════════════════════════════════════════════════╛ ",
       "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs"},
  });
  EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), framed));
}

TEST_F(StatusLines, AllThreeLinesAndTheCorners) {
  choices_.selection.month = 0;
  choices_.selection.day = 2;
  shell::status_lines_draw(choices_.selection);
  EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), e2e::STATUS_LINES_SCREEN));
}

// The text is 68 characters with its end blanks, 70 with the frame, which leaves 5 columns on each
// side. That is under the 76 limit, so even the longest printer name appears whole beside this
// file name.
TEST_F(StatusLines, PrinterLineIsDrawnFramedAndCentredOnRow19) {
  const selection::PrinterChoice before = choices_.printer_choice;
  choices_.printer_choice = {89, "F0615.DAT"};  // the longest name, 24 characters
  shell::printer_line_draw(choices_.printer_choice);
  choices_.printer_choice = before;
  // Centred on row 19, the frame one cell wider than the text on each side.
  const e2e::ExpectedScreen printer_line = e2e::with_rows(e2e::FRESH_SCREEN, {
      {18, "     ╒════════════════════════════════════════════════════════════════════╕     ",
       "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs"},
      {19, "     │ ► Printer output styled for Okidata Okimate 20 (IBM) » F0615.DAT ◄ │     ",
       "sbbbbbeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeebbbbbs"},
      {20, "     ╘════════════════════════════════════════════════════════════════════╛     ",
       "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbs"},
  });
  EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), printer_line));
}

}  // namespace
}  // namespace shell_test

// The framed status lines of the main screen: the date and place of the
// predictions on rows 2, 5 and 22 with the corner texts, and the one-line
// frame every status line (also the printer's on row 19) is drawn in.
#pragma once

#include <string>
#include <string_view>

#include "selection/printer_choice.h"
#include "selection/selection.h"

namespace shell {

// One framed status text centred on screen row `row`; rows row-1 .. row+1
// between the outer frame's sides are blanked first.
void status_line(std::string_view text, int row);

// The three selection lines and the corner texts, from the selection.
void status_lines_draw(const selection::Selection& selection);

// The printer's line on row 19, from the printer choice.
constexpr int PRINTER_LINE_ROW = 19;
void printer_line_draw(const selection::PrinterChoice& choice);

// The texts of the three selection lines.
std::string status_date_text(const selection::Selection& selection);
std::string status_area_text(const selection::Selection& selection);
std::string status_location_text(const selection::Selection& selection);

// A name beginning with '.' loses the dot and its surrounding blanks, in
// place; returns name.
char* name_undot(char* name);

// The selected place's name as the screens show it: undotted on a copy, since
// undotting the selection's own text in place would take one more dot off a
// name of several at every redraw, and the profile would save it shortened.
std::string selected_place_shown(const selection::Selection& selection);

}  // namespace shell

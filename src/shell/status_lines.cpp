/*
 * Turns the selection into the main screen's status texts and draws them. The text builders only
 * make strings; status_line blanks the rows, cuts the text to fit and frames it in the centre. No
 * text is kept between calls, so a changed selection shows only after the next draw.
 */
#include "shell/status_lines.h"

#include <cstdio>
#include <string>

#include "places/places_db.h"
#include "print/printer_line.h"
#include "screen/text.h"
#include "screen/video.h"
#include "screen/screen_colours.h"

namespace shell {

namespace {

constexpr int FIRST_INSIDE_COL = 1;
constexpr int INSIDE_WIDTH = 78;
// The widest text whose frame still fits between the outer frame's sides.
constexpr std::size_t STATUS_TEXT_MAX = INSIDE_WIDTH - 2;

// A result longer than 159 characters is cut, still well beyond what status_line shows.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

const char* state_name() { return places::state_info.name; }

}  // namespace

char* name_undot(char* name) {
  if (name != nullptr && name[0] == '.') {
    // With a blank in its place the dot goes with the trim; of "..X" one dot stays.
    name[0] = ' ';
    screen::text_trim(name);
  }
  return name;
}

std::string selected_place_shown(const selection::Selection& selection) {
  // Names are cut to 63 characters here.
  char place[64];
  std::snprintf(place, sizeof place, "%s", selection.place_name.c_str());
  return name_undot(place);
}

void status_line(std::string_view text, int row) {
  // Without this a shorter text would leave the ends of a longer one's frame standing.
  for (int r = row - 1; r <= row + 1; ++r) {
    screen::screen_goto(r, FIRST_INSIDE_COL);
    screen::cell_repeat(' ', screen::SCREEN_ATTR, INSIDE_WIDTH);
  }
  if (text.size() > STATUS_TEXT_MAX) text = text.substr(0, STATUS_TEXT_MAX);
  const int n = static_cast<int>(text.size());
  screen::text_attr(screen::SCREEN_ATTR);
  // 76 characters start at column 2, framed at 1 and 78; 75 also start at 2, framed at 1 and 77.
  const int col = (80 - n) / 2;
  screen::box_draw(row - 1, col - 1, row + 1, (n + 80) / 2, 2);
  screen::screen_goto(row, col);
  screen::string_put(text, screen::ENTRY_ATTR);
}

std::string status_date_text(const selection::Selection& selection) {
  return format("\x20\x10 Predictions for %s on %s %d, %d \x11\x20", selected_place_shown(selection).c_str(),
                selection::month_names[static_cast<std::size_t>(selection.month)], selection.day,
                selection.year);
}

std::string status_area_text(const selection::Selection& selection) {
  return format(" %s, %s ", selection.area_name.c_str(), state_name());
}

std::string status_location_text(const selection::Selection& selection) {
  // Degrees and minutes share one number, degrees * 100 + minutes: 4422 shows as 44 and 22.
  return format(" Located %d\xF8%02d' N, %d\xF8%02d' W; Time Zone %d ", selection.latitude / 100,
                selection.latitude % 100, selection.longitude / 100, selection.longitude % 100,
                selection.time_zone);
}

void printer_line_draw(const selection::PrinterChoice& choice) {
  status_line(print::printer_line_text(choice), PRINTER_LINE_ROW);
}

void status_lines_draw(const selection::Selection& selection) {
  status_line(status_date_text(selection), 2);
  status_line(status_area_text(selection), 5);
  status_line(status_location_text(selection), 22);
  // The location line blanks rows 21 to 23, so the corner texts must come after it.
  screen::screen_goto(22, 2);
  screen::string_put("Version:", screen::SCREEN_ATTR);
  screen::screen_goto(23, 2);
  screen::string_put(state_name(), screen::VALUE_ATTR);
  screen::screen_goto(22, 70);
  screen::string_put("Release:", screen::SCREEN_ATTR);
  screen::screen_goto(23, 72);
  screen::string_put("'H'", screen::VALUE_ATTR);
}

}  // namespace shell

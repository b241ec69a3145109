/*
 * Runs the program from one menu: it waits for a choice, carries it out and waits again until a
 * choice ends the loop. The open menu's handle is kept here, so the menu must be opened before the
 * loop runs. A choice selects both the action and, afterwards, the entry highlighted next. The
 * actions share one set of user choices, and several dialogs report whether they changed it, which
 * decides if the lines showing it are drawn again.
 */
#include "shell/main_menu.h"

#include <span>

#include "chart/graphics_mode.h"
#include "places/place_dialogs/location_menus.h"
#include "places/place_dialogs/name_search_dialog.h"
#include "places/place_dialogs/special_places_editor.h"
#include "platform/pc.h"
#include "print/printer_menus/printer_menus.h"
#include "screen/keyboard.h"
#include "screen/menu.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "screen/screen_colours.h"
#include "chart/chart_abort.h"
#include "shell/date_dialog.h"
#include "shell/user_choices.h"
#include "shell/status_lines.h"

namespace shell {

// The order is binding: an entry's index is the choice number that main_menu_dispatch switches on
// and that main_menu_start_entry uses to look up the next highlight.
const std::array<std::string_view, MAIN_MENU_ITEMS> main_menu_items = {
    "Pick a location for predictions",
    "Set the date for the predictions",
    "Graphically display the predictions",
    "Search DataBase for a Specific name",
    "Add or Remove a Special selection",
    "Assign a printer and output port",
    "Read information about this program",
    "\x04 Quit/Exit/End/Abort/Stop/Escape \x04",
};

namespace {

constexpr int CHART_PAUSE_MS = 500;
// Handle of the open menu; -1 means none is open.
int main_menu = -1;

void menu_colors_restore() {
  screen::menu_colors(screen::MENU_NORMAL_ATTR, screen::MENU_FRAME_ATTR,
                      screen::MENU_HIGHLIGHT_ATTR);
}

}  // namespace

// Indexed by the choice just made: after the location (0) the date (1) is offered, after the date
// the chart (2), and after the chart the location again. The information entry (6) stays on
// itself. Anything outside the table, such as -1 or 7, gives the chart.
int main_menu_start_entry(int prev) {
  static constexpr std::array<int, 7> after = {1, 2, 0, 2, 0, 2, 6};
  if (prev < 0 || prev >= static_cast<int>(after.size())) return 2;
  return after[static_cast<std::size_t>(prev)];
}

void main_menu_open() {
  menu_colors_restore();
  // The title sits in the double top border like an inset.
  main_menu = screen::menu_open(7, 18, "\xB9 Quillfin Predictions \xCC",
                                std::span<const std::string_view>(main_menu_items), 3);
}

// The handle goes back to -1, so a second call does nothing and the same menu is not closed twice.
void main_menu_close() {
  if (main_menu < 0) return;
  screen::menu_close(main_menu);
  main_menu = -1;
}

void main_menu_loop(UserChoices& choices) {
  // No choice has been made yet; 3 maps to entry 2, so the menu first waits on the chart entry.
  int prev = 3;
  for (;;) {
    // The pointer's area as it always was: the first seven entries, one row
    // and one column inside the menu.
    screen::menu_mouse_area(10, 19, std::span<const std::string_view>(main_menu_items).first(7));
    int choice = screen::menu_select(main_menu, main_menu_start_entry(prev));
    prev = choice;
    if (!main_menu_dispatch(choice, choices)) return;
  }
}

// True means the menu goes on, also when a dialog changed nothing. A new entry needs its own case
// here, because any number without one ends the loop.
bool main_menu_dispatch(int choice, UserChoices& choices) {
  selection::Selection& selection = choices.selection;
  const places::SpecialPlaces& special_places = choices.special_places;
  switch (choice) {
    case 0:
      if (places::location_menus(selection, special_places)) status_lines_draw(selection);
      break;
    case 1:
      if (date_dialog(selection)) status_lines_draw(selection);
      // Drawn whether or not the date changed, unlike the status lines above.
      printer_line_draw(choices.printer_choice);
      break;
    case 2: chart_entry(choices); break;
    case 3:
      if (places::name_search(selection, special_places)) status_lines_draw(selection);
      // Done whatever the search returned, so that the main menu waits in its own colours again;
      // the special places editor below is treated the same way.
      menu_colors_restore();
      break;
    case 4:
      if (places::special_places_editor(selection, choices.special_places)) status_lines_draw(selection);
      menu_colors_restore();
      break;
    case 5:
      if (print::printer_menu(choices.printer_choice, selection.month, selection.day))
        printer_line_draw(choices.printer_choice);
      break;
    case 6: info_screen(); break;
    default: return false;  // Esc, the right button, or the quit entry
  }
  return true;
}

// Gathers the request afresh from the choices at each call, so the chart gets the latest place,
// date and printer. The month goes over as the selection counts it, from 0.
chart::ChartRequest chart_request_of_selection(const UserChoices& choices) {
  const selection::Selection& selection = choices.selection;
  chart::ChartRequest r;
  r.place_name = selected_place_shown(selection);
  r.latitude = selection.latitude;
  r.longitude = selection.longitude;
  r.time_zone = selection.time_zone;
  r.year = selection.year;
  r.month = selection.month;
  r.day = selection.day;
  r.printer = choices.printer_choice;
  return r;
}

void chart_entry(const UserChoices& choices) {
  // The text screen must be saved before the chart switches to graphics, or there would be nothing
  // to bring back. The empty catch lets a chart that was broken off reach the same pause and
  // restore as one that ended normally.
  screen::screen_save();
  try {
    chart::show_prediction_chart(chart_request_of_selection(choices));
  } catch (const chart::ChartAbort&) {
    // Ctrl-Break: graphics are closed, the same steps follow.
  }
  platform::delay_ms(CHART_PAUSE_MS);
  screen::screen_restore();
}

// Changes none of the user's choices, so the caller has no lines to draw again.
void info_screen() {
  static const char* const lines[] = {
      "                   Welcome to Quillfin Prediction\n",
      " program finds and graphically displays astronomic data needed to predict\n",
      " optimum wildlife activity times. Location, month and day can be changed.\n",
      "       See the accompanying READ.ME file for more operating details.\n",
      " Areas under the lower curve indicate predicted game activity. Higher is\n",
      " better. The predictions account for MOONRISE, SUNRISE, MOONSET,\n",
      " MOONPHASE, MOON_TRANSIT, EARTH-MOON_DISTANCE, SEASON, and SUNSET.\n",
      " The prediction curve is then mathematically smoothed. ESC, Enter, Arrows,\n",
      " Keys, and SpaceBar perform as expected. Typing a 'P', while viewing the\n",
      " graphics display, will format the display for the printer and send it to\n",
      " the selected output. A 'T' toggles the display. Each state has a version.\n",
      "                           Good Luck Fishin' !",
  };
  screen::text_attr(screen::VALUE_ATTR);
  const int w = screen::window_open(1, 1, 23, 78, 1);
  // Each string but the last carries its own line end, so the strings are written one after
  // another without adding any.
  for (const char* line : lines) screen::window_puts(w, line);
  screen::window_caption(w, "<<< Strike a key when ready to proceed >>>", 0);
  int key = 0;
  // The key only ends the wait; its value is not used, so Esc here closes the window and does not
  // quit the program.
  screen::key_read(key, false);
  screen::window_close(w);
}

}  // namespace shell

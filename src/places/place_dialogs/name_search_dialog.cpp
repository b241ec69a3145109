/*
 * Asks for a name, passes it to search_places and offers the matches in a menu. A match's position
 * in the result is also its menu row, and its three indices become the selection. Every way out
 * before a choice leaves the selection untouched.
 */
#include "places/place_dialogs/name_search_dialog.h"

#include <string>
#include <string_view>
#include <vector>

#include "places/name_search.h"
#include "screen/menu.h"
#include "screen/text_field.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace places {

bool name_search(selection::Selection& s, const SpecialPlaces& special) {
  screen::menu_colors(0x70, 0x3F, 0x4E);
  screen::text_colors(0x70, 0x3F);
  const int w = screen::window_open(11, 10, 13, 70, 2);
  screen::window_print_at(w, 0, 1, "Please input a name for searching: ");
  // Twenty characters and the NUL, which stays below the 30 that name_code accepts.
  char typed[21] = {};
  const int r = screen::text_field(w, 1, 36, 20, typed, "....................");
  // Closed before the Esc test (27) so that both paths remove the window.
  screen::window_close(w);
  if (r == 27) return false;

  const SearchResult result = search_places(typed);
  if (result.matches.empty()) {
    screen::ask_key(" Sorry, none of the databased selections are similar. ");
    return false;
  }
  std::vector<std::string> items;
  // One item per match in the same order, so that choice can index result.matches directly.
  for (const SearchMatch& m : result.matches) items.push_back(search_match_item(m));
  const int menu = screen::menu_open(0, 20, " ENT keeps ESC exits ", items, 1);
  if (menu < 0) return false;
  if (result.cut) screen::window_caption(screen::menu_get(menu)->window, " More! ", 0);
  const std::vector<std::string_view> views(items.begin(), items.end());
  screen::menu_mouse_area(1, 21, views);
  const int choice = screen::menu_select(menu, 0);
  if (choice >= 0) {
    const SearchMatch& m = result.matches[static_cast<std::size_t>(choice)];
    s.region = m.region;
    s.area = m.area;
    s.place = m.place;
    apply_place_selection(s, special);
  }
  screen::menu_close(menu);
  return choice >= 0;
}

}  // namespace places

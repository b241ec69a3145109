/*
 * Runs three menus side by side, where each choice opens the next level and Left returns to the
 * one before. On entry the region and area menus choose the current selection by themselves, so
 * the user lands in the place menu. The working indices r, a and p are kept apart from the
 * selection, which is written only when a place is chosen. Menus are closed innermost first.
 */
#include "places/place_dialogs/location_menus.h"

#include <string>
#include <vector>

#include "places/places_db.h"
#include "screen/menu.h"
#include "screen/windows.h"

namespace places {

namespace {

// The two flags say which arrow hints the level shows: the region menu has nothing to its left,
// the place menu nothing to its right.
struct Level {
  int left;
  const char* title;
  bool left_leads, right_leads;
};
// The left values 4, 12 and 20 go with the mouse columns 5, 13 and 21 passed to run_level, one
// further right; change them together.
constexpr Level REGION_LEVEL = {4, " Select a Region ", false, true};
constexpr Level AREA_LEVEL = {12, " Select an Area ", true, true};
constexpr Level PLACE_LEVEL = {20, "ENT keeps ESC exits", true, false};

// Opens one menu of the cascade on row 0 with its caption and arrow hints.
int open_level(const Level& level, const std::vector<std::string>& items) {
  const int m = screen::menu_open(0, level.left, level.title, items, 1);
  if (m < 0) return m;
  const int w = screen::menu_get(m)->window;
  screen::menu_more_arrows(m, (screen::window_last_col(w) - 5) / 2 + level.left, level.left_leads,
                           level.right_leads);
  return m;
}

// Runs menu m: an automatic choice of item on the first run, afterwards
// waiting with the Left/Right arrows enabled and item highlighted. item
// becomes the highlighted item.
int run_level(int m, int top, int left, const std::vector<std::string>& items, int& item,
              bool automatic) {
  // The views point into items, so items must stay alive and unchanged while the menu runs.
  std::vector<std::string_view> views(items.begin(), items.end());
  screen::menu_mouse_area(top, left, views);
  // The complement makes every waiting row negative, row 0 included: 0 becomes -1 and 3 becomes
  // -4.
  const int result = screen::menu_select(m, automatic ? screen::MENU_AUTO + item : ~item);
  // This is stored whatever ended the menu, so coming back to a level highlights the row that was
  // left.
  if (screen::menu_get(m)->current >= 0) item = screen::menu_get(m)->current;
  return result;
}

// The special entry lands at index area_count, the value that place_items and the selection use
// for the special places.
std::vector<std::string> area_items(const Region& region, const SpecialPlaces& special) {
  std::vector<std::string> items;
  for (int a = 0; a < region.area_count; ++a) items.emplace_back(region.areas[a].name);
  items.emplace_back(special_entry_text(special));
  return items;
}

std::vector<std::string> place_items(const Region& region, int a, const SpecialPlaces& special) {
  std::vector<std::string> items;
  if (a == region.area_count) {
    for (int i = 0; i < special.count; ++i) items.emplace_back(special.slots[i].name);
  } else {
    const Area& area = region.areas[a];
    for (int i = 0; i < area.place_count; ++i) items.emplace_back(area.places[i].name);
  }
  return items;
}

}  // namespace

const char* special_entry_text(const SpecialPlaces& special) {
  return special.count > 0 ? " 'Special' Places" : "#'Special' Places";
}

bool location_menus(selection::Selection& s, const SpecialPlaces& special) {
  // Only the region can be checked here; the valid range of a and p depends on the lists built
  // further down.
  int r = s.region >= 0 && s.region < state_info.region_count ? s.region : 0;
  int a = s.area;
  int p = s.place;

  std::vector<std::string> region_items;
  for (const Region& region : state_regions) region_items.emplace_back(region.name);
  const int region_menu = open_level(REGION_LEVEL, region_items);
  if (region_menu < 0) return false;

  bool first_region = true, first_area = true;
  bool done = false, chosen = false;
  while (!done) {
    const int region_result = run_level(region_menu, 1, 5, region_items, r, first_region);
    first_region = false;
    if (region_result == screen::MENU_ESC) break;
    if (region_result == screen::MENU_LEFT) continue;

    // Right is not handled separately: it opens the highlighted region just as a choice does,
    // because r is used and not the result.
    const Region& region = state_regions[r];
    const std::vector<std::string> areas = area_items(region, special);
    // area_count itself is valid, being the special entry. An index still in range carries over
    // when the region changes.
    if (a < 0 || a > region.area_count) a = 0;
    const int area_menu = open_level(AREA_LEVEL, areas);
    if (area_menu < 0) break;
    while (!done) {
      const int area_result = run_level(area_menu, 1, 13, areas, a, first_area);
      first_area = false;
      if (area_result == screen::MENU_ESC) {
        done = true;
        break;
      }
      // Leaving without setting done closes the area menu and lets the region menu wait again.
      if (area_result == screen::MENU_LEFT) break;

      const std::vector<std::string> places = place_items(region, a, special);
      if (p < 0 || p >= static_cast<int>(places.size())) p = 0;
      const int place_menu = places.empty() ? -1 : open_level(PLACE_LEVEL, places);
      // No place menu is open at this point, so going back to the area menu skips the close below.
      if (place_menu < 0) continue;  // nothing there that can be chosen
      for (;;) {
        const int place_result = run_level(place_menu, 1, 21, places, p, false);
        if (place_result == screen::MENU_RIGHT) continue;
        if (place_result >= 0) {
          // The indices must be set before apply_place_selection, which derives names, coordinates
          // and time zone from them.
          s.region = r;
          s.area = a;
          s.place = place_result;
          apply_place_selection(s, special);
          chosen = true;
        }
        // A choice or Esc ends the whole cascade; Left only falls back to the area menu.
        done = place_result != screen::MENU_LEFT;
        break;
      }
      screen::menu_close(place_menu);
    }
    screen::menu_close(area_menu);
  }
  screen::menu_close(region_menu);
  return chosen;
}

}  // namespace places

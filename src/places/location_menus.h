// The cascaded location menus (regions, areas, places) and the one routine
// every location dialog uses to make a place the current selection.
#pragma once

#include "selection/selection.h"

namespace places {

// The area name shown for the special places (the pseudo-area one past a
// region's last area).
constexpr const char* SPECIAL_AREA_NAME = "'Special' Places";

// The main menu's "Pick a location": region, area and place menus opening
// straight onto the selected place, the place menu waiting. A chosen place
// becomes the selection; Esc leaves it as it was. True when a place was
// chosen (the main screen's status lines then need drawing again).
bool location_menus(selection::Selection& s);

// The area menu's last entry: the special places, an entry that cannot be
// chosen while there are none.
const char* special_entry_text();

// What a place's region, area and place indices stand for. The indices are
// trusted; callers keep them valid.
struct PlaceInfo {
  const char* area_name;
  const char* place_name;  // the table's or the special place's text
  int latitude, longitude, time_zone;
};
PlaceInfo place_info(int region, int area, int place);

// Fills the selection's names, coordinates and time zone from its region,
// area and place indices (place_info).
void apply_place_selection(selection::Selection& s);

}  // namespace places

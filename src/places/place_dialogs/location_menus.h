// The cascaded location menus: regions, areas, places.
#pragma once

#include "places/places_db.h"
#include "selection/selection.h"

namespace places {

// The main menu's "Pick a location": region, area and place menus opening
// straight onto the selected place, the place menu waiting. A chosen place
// becomes the selection; Esc leaves it as it was. True when a place was
// chosen (the main screen's status lines then need drawing again).
bool location_menus(selection::Selection& s, const SpecialPlaces& special);

// The area menu's last entry: the special places, an entry that cannot be
// chosen while there are none.
const char* special_entry_text(const SpecialPlaces& special);

}  // namespace places

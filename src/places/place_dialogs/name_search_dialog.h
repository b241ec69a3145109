// The main menu's name search (places/name_search.h finds the matches).
#pragma once

#include "places/places_db.h"
#include "selection/selection.h"

namespace places {

// The main menu's name search: asks for a name, lists the matches with
// their areas, and makes the chosen one the selection (Esc changes nothing).
// True when a place was chosen (the main screen's status lines then need
// drawing again).
bool name_search(selection::Selection& s, const SpecialPlaces& special);

}  // namespace places

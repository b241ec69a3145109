// The editor of the user's special places: add one (by miles from the
// current place, or by degrees and minutes), delete some, within the 21
// slots and the state's bounding box.
#pragma once

#include "places/places_db.h"
#include "selection/selection.h"

namespace places {

// Minutes of arc per statute mile along a meridian.
constexpr double MINUTES_PER_MILE = 0.86887;

// The main menu's "Add or Remove a Special selection". True when a removal
// moved or replaced the selection (the main screen's status lines then need
// drawing again).
bool special_places_editor(selection::Selection& s, SpecialPlaces& special);

// Adds sign * minutes of arc (rounded to whole minutes) to a degrees * 100 +
// minutes value, carrying and borrowing across the degrees.
void offset_coordinate(int& value, int sign, double minutes);

// Removes special place index: the later ones move up one slot. When the
// selection s is a special place it keeps pointing at the same place; when
// it was the removed one it falls back to the first place of its region.
void special_place_remove(int index, selection::Selection& s, SpecialPlaces& special);

}  // namespace places

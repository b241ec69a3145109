/*
 * Shifts packed coordinates by minutes of arc, and closes the gap a removed special place leaves
 * while keeping the current selection in step.
 */
#include "places/special_places_editor.h"

#include <cmath>
#include <cstring>

#include "places/location_menus.h"
#include "places/places_db.h"
#include "shell/selection.h"

namespace places {

void offset_coordinate(int& value, int sign, double minutes) {
  int m = static_cast<int>(std::floor(minutes + 0.5));
  // Whole degrees go first, leaving at most 59 minutes, so a single borrow or carry is enough
  // below.
  while (m > 59) {
    value += sign * 100;
    m -= 60;
  }
  // 4305 less 10 minutes: 5 < 10, so 4265, then 4255.
  if (sign < 0 && value % 100 < m) value -= 40;  // borrow a degree as 60 minutes
  value += sign * m;
  // 4355 plus 10 minutes gives 4365, then 4405.
  if (value % 100 > 59) value += 40;  // carry 60 minutes into a degree
}

void special_place_remove(int index) {
  if (index < 0 || index >= special_place_count) return;
  for (int i = index; i + 1 < special_place_count; ++i) {
    std::memcpy(special_places[i].name, special_places[i + 1].name, SPECIAL_NAME_SIZE);
    special_places[i].latitude = special_places[i + 1].latitude;
    special_places[i].longitude = special_places[i + 1].longitude;
    special_places[i].time_zone = special_places[i + 1].time_zone;
  }
  --special_place_count;
  // Slots past the count stay zero-filled.
  special_places[special_place_count] = {};

  shell::Selection& s = shell::selection;
  if (s.area != state_regions[s.region].area_count) return;
  if (s.place == index) {
    s.area = 0;
    s.place = 0;
  } else if (s.place > index) {
    --s.place;
  }
  // Comes after the index is corrected, because the names and coordinates are looked up through
  // it.
  apply_place_selection();
}

}  // namespace places

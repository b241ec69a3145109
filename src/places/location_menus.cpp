#include "places/location_menus.h"

#include "places/places_db.h"
#include "shell/selection.h"

namespace places {

void apply_place_selection() {
  shell::Selection& s = shell::selection;
  const Region& region = state_regions[s.region];
  if (s.area == region.area_count) {
    SpecialPlace& sp = special_places[s.place];
    s.area_name = SPECIAL_AREA_NAME;
    s.place_name = sp.name;
    s.latitude = sp.latitude;
    s.longitude = sp.longitude;
    s.time_zone = sp.time_zone;
    return;
  }
  const Area& area = region.areas[s.area];
  const Place& place = area.places[s.place];
  s.area_name = area.name;
  // The selection refers to the table's text; the table's names never start
  // with the '.' that the status line strips in place, so it is never written.
  s.place_name = const_cast<char*>(place.name);
  s.latitude = place.latitude;
  s.longitude = place.longitude;
  s.time_zone = area.time_zone;
}

}  // namespace places

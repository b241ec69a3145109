/*
 * Turns region, area and place indices into names, coordinates and a time zone, and tests
 * coordinates against the state's bounding box.
 */
#include "places/places_db.h"

namespace places {

// The box runs from 42 to 46 degrees north and from 96 to 104 degrees west.
const StateInfo state_info = {"South Dakota", REGION_COUNT, 4200, 4600, 9600, 10400};

bool is_outside_state(int latitude, int longitude) {
  return latitude > state_info.lat_max || latitude < state_info.lat_min ||
         longitude > state_info.lon_max || longitude < state_info.lon_min;
}

PlaceInfo place_info(const SpecialPlaces& special, int region_index, int area_index, int place_index) {
  const Region& region = state_regions[region_index];
  // One past the last area means a special slot, so region_index must be valid even then.
  if (area_index == region.area_count) {
    const SpecialPlace& sp = special.slots[place_index];
    // The name points into the caller's slots, so its text changes when they do.
    return {SPECIAL_AREA_NAME, sp.name, sp.latitude, sp.longitude, sp.time_zone};
  }
  const Area& area = region.areas[area_index];
  const Place& place = area.places[place_index];
  return {area.name, place.name, place.latitude, place.longitude, area.time_zone};
}

void apply_place_selection(selection::Selection& s, const SpecialPlaces& special) {
  const PlaceInfo info = place_info(special, s.region, s.area, s.place);
  s.area_name = info.area_name;
  s.place_name = info.place_name;
  s.latitude = info.latitude;
  s.longitude = info.longitude;
  s.time_zone = info.time_zone;
}

}  // namespace places

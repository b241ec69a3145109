/*
 * Holds the state's limits and the user's own places, which start out empty.
 */
#include "places/places_db.h"

namespace places {

const StateInfo state_info = {"South Dakota", REGION_COUNT, 4200, 4600, 9600, 10400};

std::array<SpecialPlace, MAX_SPECIAL_PLACES> special_places{};
int special_place_count = 0;

bool is_outside_state(int latitude, int longitude) {
  // Plain comparison works on degrees * 100 + minutes: 4600 is inside, 4601 outside.
  return latitude > state_info.lat_max || latitude < state_info.lat_min ||
         longitude > state_info.lon_max || longitude < state_info.lon_min;
}

void special_places_clear() {
  special_places = {};
  special_place_count = 0;
}

}  // namespace places

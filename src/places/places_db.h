// The state's places: a constant three-level table (regions, areas, places)
// generated from data/places.csv at build time, the state record with its
// bounding box, and the user's own "special" places.
//
// The order of regions, areas and places is part of the stored data: the
// profile file keeps the selection as letter indices into these tables.
#pragma once

#include <array>
#include <cstdint>

#include "places/places_table.h"  // generated: REGION_COUNT, AREA_COUNT, PLACE_COUNT

namespace places {

// Coordinates are degrees * 100 + minutes (latitude north, longitude west as
// a positive number); a time zone is whole hours behind Greenwich.
struct Place {
  const char* name;  // at most 19 characters
  std::int16_t latitude;
  std::int16_t longitude;
};

struct Area {
  const char* name;
  const Place* places;  // the area's first place; an area's places are contiguous
  std::int16_t place_count;
  std::int16_t time_zone;
};

struct Region {
  const char* name;  // "first area - last area"
  const Area* areas;
  std::int16_t area_count;
};

struct StateInfo {
  const char* name;
  std::int16_t region_count;
  std::int16_t lat_min, lat_max;
  std::int16_t lon_min, lon_max;
};

constexpr int MAX_SPECIAL_PLACES = 21;
constexpr int SPECIAL_NAME_SIZE = 21;  // 20 characters and the NUL

struct SpecialPlace {
  char name[SPECIAL_NAME_SIZE];
  std::int16_t latitude;
  std::int16_t longitude;
  std::int16_t time_zone;
};

extern const std::array<Region, REGION_COUNT> state_regions;
extern const StateInfo state_info;

// The user's places: the first special_place_count slots are in use. Filled
// by the profile reader, changed by the special places editor.
extern std::array<SpecialPlace, MAX_SPECIAL_PLACES> special_places;
extern int special_place_count;

// The bounding box binds special places only; its edges are inside.
bool is_outside_state(int latitude, int longitude);

// Empties the special places table (every name buffer zero-filled).
void special_places_clear();

}  // namespace places

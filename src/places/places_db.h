// The state's places: a constant three-level table (regions, areas, places)
// generated from data/places.csv at build time, the state record with its
// bounding box, the user's own "special" places as a value, and what a
// place's indices stand for.
//
// The order of regions, areas and places is part of the stored data: the
// profile file keeps the selection as letter indices into these tables.
#pragma once

#include <array>
#include <cstdint>

#include "places/places_table.h"  // generated: REGION_COUNT, AREA_COUNT, PLACE_COUNT
#include "selection/selection.h"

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

// The user's places: the first count slots are in use, the others
// zero-filled. Read from the profile file, changed by the special places
// editor; the program keeps its one list, the command line reads its own.
struct SpecialPlaces {
  std::array<SpecialPlace, MAX_SPECIAL_PLACES> slots{};
  int count = 0;
};

extern const std::array<Region, REGION_COUNT> state_regions;
extern const StateInfo state_info;

// The bounding box binds special places only; its edges are inside.
bool is_outside_state(int latitude, int longitude);

// The area name shown for the special places (the pseudo-area one past a
// region's last area).
constexpr const char* SPECIAL_AREA_NAME = "'Special' Places";

// What a place's region, area and place indices stand for, among the
// table's places and the special places. The indices are trusted; callers
// keep them valid.
struct PlaceInfo {
  const char* area_name;
  const char* place_name;  // the table's or the special place's text
  int latitude, longitude, time_zone;
};
PlaceInfo place_info(const SpecialPlaces& special, int region, int area, int place);

// Fills the selection's names, coordinates and time zone from its region,
// area and place indices (place_info). Every dialog that chooses a place
// ends with it.
void apply_place_selection(selection::Selection& s, const SpecialPlaces& special);

}  // namespace places

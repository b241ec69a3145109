// Finding places by their written name, for the command line: every place
// of the table (and every special place) called name, in table order,
// optionally only those of one area.
#pragma once

#include <string_view>
#include <vector>

#include "places/places_db.h"

namespace places {

struct PlaceRef {
  int region, area, place;  // area == the region's area count: special place `place`
};

// Names and areas compare without regard to ASCII case; an empty area takes
// every area. Special places are found under their area "'Special' Places"
// (or just "Special"), in region 0.
std::vector<PlaceRef> places_named(const SpecialPlaces& special, std::string_view name,
                                   std::string_view area = {});
// place_info (places_db.h) tells the names, coordinates and time zone.

}  // namespace places

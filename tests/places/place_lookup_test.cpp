/*
 * Checks that a place is found by its name, alone or narrowed by an area, among both the built-in
 * places and the special places passed in. The test fills two special slots, and found() turns
 * each match into "place, area" text, so the comparisons cover the order of the matches as well as
 * their content. Both use one shared set of special places, which must be filled before the first
 * lookup.
 */
#include "places/place_lookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "places/places_db.h"
#include "places/places_db.h"

namespace places {
namespace {

// The special places the dialogs and lookups under test are given.
SpecialPlaces special_places;

std::vector<std::string> found(std::string_view name, std::string_view area = {}) {
  std::vector<std::string> out;
  for (const PlaceRef& ref : places_named(special_places, name, area)) {
    const PlaceInfo info = place_info(special_places, ref.region, ref.area, ref.place);
    out.push_back(std::string(info.place_name) + ", " + info.area_name);
  }
  return out;
}

TEST(PlaceLookup, NamesAndAreas) {
  special_places = {};
  std::strcpy(special_places.slots[0].name, "North Pond");
  special_places.slots[0].latitude = 4421;
  special_places.slots[0].longitude = 10005;
  special_places.slots[0].time_zone = 7;
  std::strcpy(special_places.slots[1].name, "Pierre");  // a special place may share a name
  special_places.slots[1].latitude = 4400;
  special_places.slots[1].longitude = 10000;
  special_places.slots[1].time_zone = 6;
  special_places.count = 2;
  using V = std::vector<std::string>;
  // Built-in places are listed ahead of special ones, even when the names are equal.
  EXPECT_EQ(found("Pierre"), (V{"Pierre, Hughes", "Pierre, 'Special' Places"}));
  EXPECT_EQ(found("pierre", "HUGHES"), (V{"Pierre, Hughes"}));
  EXPECT_EQ(found("Huron Colony"), (V{"Huron Colony, Beadle", "Huron Colony, Clark"}));
  EXPECT_EQ(found("Huron Colony", "Clark"), (V{"Huron Colony, Clark"}));
  EXPECT_EQ(found("Midway").size(), 3u);
  // The special area answers to the bare word as well as to its full quoted name.
  EXPECT_EQ(found("north pond", "special"), (V{"North Pond, 'Special' Places"}));
  EXPECT_EQ(found("North Pond", "'Special' Places"), (V{"North Pond, 'Special' Places"}));
  EXPECT_EQ(found("North Pond", "Hughes"), V{});
  // A name must match whole: neither a leading part nor an empty name finds anything.
  EXPECT_EQ(found("Pierr"), V{});
  EXPECT_EQ(found(""), V{});

  const std::vector<PlaceRef> pond = places_named(special_places, "North Pond");
  ASSERT_EQ(pond.size(), 1u);
  const PlaceInfo info = place_info(special_places, pond[0].region, pond[0].area, pond[0].place);
  EXPECT_EQ(info.latitude, 4421);
  EXPECT_EQ(info.longitude, 10005);
  EXPECT_EQ(info.time_zone, 7);
  special_places = {};
}

}  // namespace
}  // namespace places

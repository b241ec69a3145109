/*
 * Guards the built-in place table against accidental edits: its shape, the order and ranges of its
 * rows, a sample of known coordinates, and the state's bounding box. The table is nested, regions
 * holding areas and areas holding places, and the tests walk it in that order. Coordinates are
 * packed as degrees times 100 plus minutes, so 4422 means 44 degrees 22 minutes.
 */
#include "places/places_db.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace places {
namespace {

// Returns a pointer into the table itself, not a copy, so callers can compare two results for
// identity and for position. The result is nullptr when the area or the place is missing.
const Place* find(const char* area_name, const char* place_name) {
  for (const Region& r : state_regions) {
    for (int a = 0; a < r.area_count; ++a) {
      const Area& area = r.areas[a];
      if (std::strcmp(area.name, area_name) != 0) continue;
      for (int p = 0; p < area.place_count; ++p) {
        if (std::strcmp(area.places[p].name, place_name) == 0) return &area.places[p];
      }
    }
  }
  return nullptr;
}

TEST(PlacesDb, TableHasTheStatesShape) {
  EXPECT_STREQ(state_info.name, "South Dakota");
  ASSERT_EQ(state_info.region_count, 4);
  const std::vector<std::string> region_names = {"Aurora - Deuel", "Dewey - Lake",
                                                 "Lawrence - Potter", "Roberts - Ziebach"};
  const std::vector<int> area_counts = {20, 20, 19, 14};
  // Place counts of every area in table order.
  const std::vector<int> place_counts = {
      5,  15, 9,  7,  13, 17, 9,  10, 4,  11, 4,  13, 12, 12, 13, 17, 18, 6,  11, 11,
      20, 8,  12, 18, 14, 10, 11, 15, 11, 9,  8,  10, 9,  13, 4,  13, 5,  6,  12, 14,
      21, 14, 11, 9,  12, 8,  9,  16, 13, 6,  10, 15, 10, 7,  18, 19, 9,  17, 6,
      15, 9,  7,  11, 22, 9,  4,  12, 12, 12, 14, 7,  15, 9};
  std::size_t area_index = 0;
  int places_total = 0;
  // Points to where the coming area's places must start, one past the previous area's last place.
  // Aurora has 5 places, so the second area has to begin at Aurora's pointer plus 5. A gap, an
  // overlap or a wrong place_count breaks the chain.
  const Place* next = state_regions[0].areas[0].places;
  for (int r = 0; r < 4; ++r) {
    const Region& region = state_regions[r];
    EXPECT_EQ(region.name, region_names[r]);
    ASSERT_EQ(region.area_count, area_counts[r]);
    for (int a = 0; a < region.area_count; ++a, ++area_index) {
      const Area& area = region.areas[a];
      SCOPED_TRACE(area.name);
      // Stops before the index passes the end of the expected counts, which the next line reads
      // unchecked.
      ASSERT_LT(area_index, place_counts.size());
      EXPECT_EQ(area.place_count, place_counts[area_index]);
      EXPECT_TRUE(area.time_zone == 6 || area.time_zone == 7);
      EXPECT_EQ(area.places, next) << "areas' places follow each other";
      next = area.places + area.place_count;
      places_total += area.place_count;
      for (int p = 0; p < area.place_count; ++p) {
        const Place& place = area.places[p];
        EXPECT_LE(std::strlen(place.name), 19u);
        // strchr also matches the terminating zero, so an empty name fails here as well as one
        // with a listed first character.
        EXPECT_EQ(std::strchr("#-.", place.name[0]), nullptr) << place.name;
        EXPECT_GE(place.latitude, 4232);
        EXPECT_LE(place.latitude, 4556);
        EXPECT_GE(place.longitude, 9627);
        EXPECT_LE(place.longitude, 10403);
        // The last two digits are minutes, so a value such as 4375 could not be a coordinate even
        // though it lies within the range.
        EXPECT_LE(place.latitude % 100, 59);
        EXPECT_LE(place.longitude % 100, 59);
        // Strictly less, so this demands byte order and also rules out a repeated name within one
        // area.
        if (p > 0) {
          EXPECT_LT(std::strcmp(area.places[p - 1].name, place.name), 0) << place.name;
        }
      }
    }
  }
  EXPECT_EQ(area_index, 73u);
  EXPECT_EQ(places_total, 827);
}

TEST(PlacesDb, TellingRows) {
  struct Row {
    const char* area;
    const char* place;
    int latitude, longitude;
  } rows[] = {
      {"Aurora", "Aurora Center", 4332, 9835},   {"Aurora", "Plankinton", 4343, 9829},
      {"Aurora", "Stickney", 4335, 9826},        {"Aurora", "Storla", 4352, 9821},
      {"Aurora", "White Lake", 4344, 9843},      {"Hughes", "Pierre", 4422, 10021},
      {"Pennington K-R", "Rapid City", 4405, 10314}, {"Minnehaha L-V", "Sioux Falls", 4333, 9642},
      {"Moody", "Sioux Falls Jnction", 4359, 9641}, {"Union", "North Sioux City", 4232, 9629},
      {"Perkins", "White Butte", 4556, 10222},   {"Lawrence P-W", "Tinton", 4423, 10403},
      {"Dewey", "LaPlant", 4509, 10039},         {"Dewey", "Lantry", 4501, 10126},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.place);
    const Place* p = find(row.area, row.place);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->latitude, row.latitude);
    EXPECT_EQ(p->longitude, row.longitude);
  }
  // Byte order: "LaPlant" comes before "Lantry".
  EXPECT_LT(find("Dewey", "LaPlant"), find("Dewey", "Lantry"));
  // The same name in several areas: distinct places.
  int midways = 0;
  for (const Region& r : state_regions)
    for (int a = 0; a < r.area_count; ++a)
      for (int p = 0; p < r.areas[a].place_count; ++p)
        midways += std::strcmp(r.areas[a].places[p].name, "Midway") == 0;
  EXPECT_EQ(midways, 3);
  EXPECT_NE(find("Beadle", "Huron Colony"), find("Clark", "Huron Colony"));
  ASSERT_NE(find("Clark", "Huron Colony"), nullptr);
}

TEST(PlacesDb, BoundingBoxEdgesAreInside) {
  struct Case {
    int latitude, longitude;
    bool outside;
  } cases[] = {
      {4200, 10000, false}, {4600, 10000, false}, {4400, 9600, false}, {4400, 10400, false},
      {4199, 10000, true},  {4601, 10000, true},  {4400, 9599, true},  {4400, 10401, true},
      {4423, 10403, true},  // Tinton: in the table, outside the box
  };
  // The limits 4200 to 4600 and 9600 to 10400 count as inside, and one minute beyond them is
  // outside. Tinton's longitude 10403 is three minutes past the western limit, so table rows
  // cannot be validated with is_outside_state.
  for (const Case& c : cases) {
    EXPECT_EQ(is_outside_state(c.latitude, c.longitude), c.outside)
        << c.latitude << " " << c.longitude;
  }
}

}  // namespace
}  // namespace places

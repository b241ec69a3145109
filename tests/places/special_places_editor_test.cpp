/*
 * Checks the arithmetic that shifts a coordinate by a number of minutes, and what removing a
 * special place does to the list and to the current selection. The list, its count and the
 * selection are shared state, so the fixture refills the list before each removal test. A
 * selection is made in two steps: the indexes are set, then apply_place_selection() acts on them.
 */
#include "places/special_places_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "places/location_menus.h"
#include "places/places_db.h"
#include "shell/selection.h"

namespace places {
namespace {

TEST(SpecialPlacesEditor, MileOffsets) {
  // Meridians draw together away from the equator, so a mile east or west spans more minutes than
  // one north or south; the westward case divides by the cosine of this latitude.
  const double pierre_rad = (44 + 22 / 60.0) * M_PI / 180;
  // A coordinate is degrees times 100 plus minutes, so carries and borrows go by 60: 4410 less 17
  // minutes is 4353, not 4393.
  struct Case {
    const char* what;
    int start, sign;
    double minutes;
    int result;
  } cases[] = {
      {"30 miles north of Pierre", 4422, +1, 30 * MINUTES_PER_MILE, 4448},
      {"20 miles south of 4410 borrows a degree", 4410, -1, 20 * MINUTES_PER_MILE, 4353},
      {"10 miles south of 4410", 4410, -1, 10 * MINUTES_PER_MILE, 4401},
      {"100 miles west of Pierre", 10021, +1, 100 * MINUTES_PER_MILE / std::cos(pierre_rad), 10223},
      {"east carries nothing", 10021, -1, 21, 10000},
      {"east borrows", 10021, -1, 22, 9959},
      {"north carries into the degree", 4459, +1, 1, 4500},
      {"0 miles", 4422, +1, 0, 4422},
      {"0.5 rounds up", 4422, +1, 0.5, 4423},
      {"whole degrees first", 4422, -1, 150, 4152},
  };
  for (const Case& c : cases) {
    int v = c.start;
    offset_coordinate(v, c.sign, c.minutes);
    EXPECT_EQ(v, c.result) << c.what;
  }
}

class SpecialPlaceRemove : public ::testing::Test {
 protected:
  void SetUp() override {
    special_places_clear();
    const char* names[] = {"First", "Second", "Third"};
    for (int i = 0; i < 3; ++i) {
      std::strcpy(special_places[i].name, names[i]);
      special_places[i].latitude = static_cast<std::int16_t>(4410 + i);
      special_places[i].longitude = static_cast<std::int16_t>(10010 + i);
      special_places[i].time_zone = static_cast<std::int16_t>(6 + i % 2);
    }
    special_place_count = 3;
  }
  // The special places form the area just past the region's last table area, so the area count
  // serves as its index: 20 for region 1.
  static void select_special(int place) {
    shell::selection.region = 1;
    shell::selection.area = state_regions[1].area_count;
    shell::selection.place = place;
    apply_place_selection();
  }
  static std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int i = 0; i < special_place_count; ++i) out.push_back(special_places[i].name);
    return out;
  }
};

TEST_F(SpecialPlaceRemove, LaterPlacesMoveUp) {
  select_special(0);
  shell::selection.region = 0;  // a table place is selected: it stays
  shell::selection.area = 12;
  shell::selection.place = 1;
  apply_place_selection();
  const char* before = shell::selection.place_name;
  special_place_remove(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"Second", "Third"}));
  EXPECT_EQ(special_places[0].latitude, 4411);
  // Zones were set to 6, 7, 6, so a 6 here shows that Third's whole record moved, not just its
  // name.
  EXPECT_EQ(special_places[1].time_zone, 6);
  EXPECT_EQ(special_places[2].name[0], '\0');
  // This compares addresses, not text: the name must still be the same string in memory.
  EXPECT_EQ(shell::selection.place_name, before);
  special_place_remove(5);  // nothing there
  EXPECT_EQ(special_place_count, 2);
}

TEST_F(SpecialPlaceRemove, SelectionFollowsItsPlace) {
  struct Case {
    int selected, removed;
    int area, place;
    const char* name;
  } cases[] = {
      {2, 0, 20, 1, "Third"},          // moved up with its slot
      {0, 2, 20, 0, "First"},          // untouched
      {1, 1, 0, 0, "Dewey"},           // gone: the region's first place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture prepares the list once per test, but each case removes a place, so it is
    // refilled here.
    SetUp();
    select_special(c.selected);
    special_place_remove(c.removed);
    EXPECT_EQ(shell::selection.area, c.area);
    EXPECT_EQ(shell::selection.place, c.place);
    EXPECT_STREQ(shell::selection.place_name,
                 c.area == 20 ? c.name : state_regions[1].areas[0].places[0].name);
    if (c.area == 20) {
      // In the first case Third moves from slot 2 to slot 1, and the selection must show its 4412
      // there.
      EXPECT_EQ(shell::selection.latitude, special_places[c.place].latitude);
      EXPECT_STREQ(shell::selection.area_name, "'Special' Places");
    } else {
      EXPECT_STREQ(shell::selection.area_name, "Dewey");
    }
  }
}

}  // namespace
}  // namespace places

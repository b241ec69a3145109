/*
 * Checks the arithmetic that moves a coordinate by a distance, the removal of a special place, and
 * the whole editor driven by scripted keys. Coordinates are integers of degrees times 100 plus
 * minutes, with west longitude positive. The list keeps its used slots at the front, counted by
 * count, and a selection points into it through an area index one past the region's last table
 * area. Removal therefore has to move slots and repair the selection together, and the editor
 * cases check the list, the screen and the unread keys after each run.
 */
#include "places/place_dialogs/special_places_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "hughes_fixture.h"
#include "places/place_dialogs/location_menus.h"
#include "places/places_db.h"
#include "platform/headless/headless.h"
#include "screen/menu.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "selection/selection.h"

namespace places {
namespace {

// The special places the dialogs and lookups under test are given.
SpecialPlaces special_places;

// The selection the dialogs under test change.
selection::Selection selected;

// Minutes carry and borrow at 60, not at 100. Twenty miles are about 17 minutes, so 4410 going
// south becomes 10 - 17 = -7, which borrows a degree and gives 4353. For 150 minutes, two degrees
// come off first (4222), then 22 - 30 borrows another, giving 4152.
TEST(SpecialPlacesEditor, MileOffsets) {
  // Pierre's latitude, 44 degrees 22 minutes, in radians. Meridians draw together towards the
  // pole, so a mile east or west spans more minutes than a mile north or south; dividing by the
  // cosine turns 100 miles into about 122 minutes.
  const double pierre_rad = (44 + 22 / 60.0) * M_PI / 180;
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
    // The coordinate is changed in place, so the case's start value is copied first. The sign is
    // +1 for north and west and -1 for south and east.
    offset_coordinate(v, c.sign, c.minutes);
    EXPECT_EQ(v, c.result) << c.what;
  }
}

class SpecialPlaceRemove : public ::testing::Test {
 protected:
  // Gives each slot its own latitude and longitude and the time zones 6, 7, 6, so a test can see
  // whether a whole record moved or just its name. The selection is left alone; tests set it with
  // select_special().
  void SetUp() override {
    special_places = {};
    const char* names[] = {"First", "Second", "Third"};
    for (int i = 0; i < 3; ++i) {
      std::strcpy(special_places.slots[i].name, names[i]);
      special_places.slots[i].latitude = static_cast<std::int16_t>(4410 + i);
      special_places.slots[i].longitude = static_cast<std::int16_t>(10010 + i);
      special_places.slots[i].time_zone = static_cast<std::int16_t>(6 + i % 2);
    }
    special_places.count = 3;
  }
  static void select_special(int place) {
    selected.region = 1;
    // One past the last table area means the special places, and place is then an index into their
    // slots.
    selected.area = state_regions[1].area_count;
    selected.place = place;
    apply_place_selection(selected, special_places);
  }
  static std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int i = 0; i < special_places.count; ++i) out.push_back(special_places.slots[i].name);
    return out;
  }
};

TEST_F(SpecialPlaceRemove, LaterPlacesMoveUp) {
  select_special(0);
  selected.region = 0;  // a table place is selected: it stays
  selected.area = 12;
  selected.place = 1;
  apply_place_selection(selected, special_places);
  const std::string before = selected.place_name;
  // Second moves to slot 0 with its latitude 4411, and Third to slot 1 with its zone 6, where 7
  // stood before. Slot 2 is left with an empty name, the mark of a free slot.
  special_place_remove(0, selected, special_places);
  EXPECT_EQ(names(), (std::vector<std::string>{"Second", "Third"}));
  EXPECT_EQ(special_places.slots[0].latitude, 4411);
  EXPECT_EQ(special_places.slots[1].time_zone, 6);
  EXPECT_EQ(special_places.slots[2].name[0], '\0');
  EXPECT_EQ(selected.place_name, before);
  // Index 5 lies beyond the two places left, so the call must change nothing.
  special_place_remove(5, selected, special_places);  // nothing there
  EXPECT_EQ(special_places.count, 2);
}

// Removing a slot below the selected one shifts the index down by one (2 becomes 1), and removing
// a later slot leaves it as it is. If the selected place itself goes, the selection falls back to
// area 0, place 0 of the same region.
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
    SetUp();
    select_special(c.selected);
    special_place_remove(c.removed, selected, special_places);
    EXPECT_EQ(selected.area, c.area);
    EXPECT_EQ(selected.place, c.place);
    // In the last case the label is the name of the area, so the expected place name is read from
    // the table instead.
    EXPECT_EQ(selected.place_name,
                 c.area == 20 ? c.name : state_regions[1].areas[0].places[0].name);
    if (c.area == 20) {
      EXPECT_EQ(selected.latitude, special_places.slots[c.place].latitude);
      EXPECT_EQ(selected.area_name, "'Special' Places");
    } else {
      EXPECT_EQ(selected.area_name, "Dewey");
    }
  }
}

namespace hl = platform::headless;

// One editor session. Each step answers one wait and may hold several keys, such as a name with
// its Enter. The coordinates are compared when names remain, and shown when it is not empty.
struct EditorCase {
  const char* what;
  int preloaded;                   // places "Spot 0".. before the editor starts
  std::vector<std::string> steps;  // keys typed at each wait
  std::vector<std::string> names;  // the special places afterwards
  int latitude = 0, longitude = 0, time_zone = 0;  // of the last place, when names is not empty
  std::string shown = "";          // text on the screen at some wait
};

class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    start_in_hughes(special_places, selected);
    // Finds Pierre by name, so the test does not depend on its position in the table. Place must
    // be set before the selection is applied, since the editor measures miles from the selected
    // place.
    for (int p = 0; p < state_regions[1].areas[12].place_count; ++p) {
      if (std::strcmp(state_regions[1].areas[12].places[p].name, "Pierre") == 0) {
        selected.place = p;
      }
    }
    apply_place_selection(selected, special_places);
  }
  void TearDown() override {
    hl::reset();
    screen::toolkit_reset();
    special_places = {};
  }
};

TEST_F(Editor, AddingAndDeleting) {
  const std::string pierre_miles_question = "Will input be in miles from Pierre [Y/n]?";
  // A miles script answers: add, name, use miles, distance and direction north or south, the same
  // for east or west, another one, quit. From 4422, 20 miles south take off 17 minutes (4405), and
  // 10 miles east take 12 from 10021 (10009). In direct entry the zone comes first, and Enter on
  // the untouched latitude minutes keeps 30. In "deleting two", 'b' works twice because Spot 2
  // moves up into Spot 1's position.
  const std::vector<EditorCase> cases = {
      {"30 miles north", 0, {"a", "Pond\r", "y", "30\r", "n", "0\r", "w", "n", "q"}, {"Pond"},
       4448, 10021, 6},
      {"100 miles west", 0, {"A", "Pond\r", "\r", "0\r", "N", "100\r", "W", "N", "Q"}, {"Pond"},
       4422, 10223, 6},
      {"20 miles south and 10 east", 0, {"a", "Hole\r", "y", "20\r", "s", "10\r", "e", "n", "q"},
       {"Hole"}, 4405, 10009, 6},
      {"too far north is refused", 0, {"a", "Pond\r", "y", "200\r", "n", "0\r", "w", "x", "q"}, {},
       0, 0, 0, "Sorry, That's too far out of state."},
      {"directly at 4600", 0, {"a", "Edge\r", "n", "6\r", "46\r", "0\r", "100\r", "0\r", "n", "q"},
       {"Edge"}, 4600, 10000, 6},
      {"directly at 4659 is refused", 0,
       {"a", "Edge\r", "n", "6\r", "46\r", "59\r", "100\r", "0\r", "x", "q"}, {}, 0, 0, 0,
       "Sorry, That's too far out of state."},
      {"direct entry takes the typed time zone", 0,
       {"a", "Far\r", "n", "7\r", "45\r", "\r", "103\r", "5\r", "n", "q"}, {"Far"}, 4530, 10305, 7},
      {"Esc in the name cancels", 0, {"a", "\x1b", "q"}, {}},
      {"Esc in the miles cancels", 0, {"a", "Pond\r", "y", "\x1b", "q"}, {}},
      {"Esc in the direction cancels", 0, {"a", "Pond\r", "y", "3\r", "\x1b", "q"}, {}},
      {"the untouched name is twenty dots", 0, {"a", "\r", "y", "0\r", "n", "0\r", "w", "n", "q"},
       {"...................."}, 4422, 10021, 6},
      {"adding another", 0,
       {"a", "One\r", "y", "0\r", "n", "0\r", "w", "y", "Two\r", "y", "1\r", "n", "0\r", "w", "n",
        "q"},
       {"One", "Two"}, 4423, 10021, 6},
      {"anything but A leaves at once", 0, {"x"}, {}},
      {"21 places are the limit", 21, {"a", "x", "q"},
       {"Spot 0",  "Spot 1",  "Spot 2",  "Spot 3",  "Spot 4",  "Spot 5",  "Spot 6",
        "Spot 7",  "Spot 8",  "Spot 9",  "Spot 10", "Spot 11", "Spot 12", "Spot 13",
        "Spot 14", "Spot 15", "Spot 16", "Spot 17", "Spot 18", "Spot 19", "Spot 20"},
       4420, 10000, 6, "Do you wish to 'A'dd, 'D'elete or 'Q'uit?"},
      {"no question after the 21st", 20,
       {"a", "Last\r", "n", "6\r", "44\r", "30\r", "100\r", "30\r", "q"},
       {"Spot 0",  "Spot 1",  "Spot 2",  "Spot 3",  "Spot 4",  "Spot 5",  "Spot 6",
        "Spot 7",  "Spot 8",  "Spot 9",  "Spot 10", "Spot 11", "Spot 12", "Spot 13",
        "Spot 14", "Spot 15", "Spot 16", "Spot 17", "Spot 18", "Spot 19", "Last"},
       4430, 10030, 6, "Do you wish to 'A'dd, 'D'elete or 'Q'uit?"},
      {"deleting the first of three", 3, {"d", "\r", "n", "q"}, {"Spot 1", "Spot 2"}, 4402, 10000, 6},
      {"deleting two", 3, {"d", "b", "y", "b", "n", "q"}, {"Spot 0"}, 4400, 10000, 6},
      {"deleting the last one", 1, {"D", "\r", "q"}, {}, 0, 0, 0,
       "Do you wish to 'A'dd, 'D'elete or 'Q'uit?"},
      {"Esc in the list deletes nothing", 2, {"d", "\x1b", "\r"}, {"Spot 0", "Spot 1"}, 4401, 10000,
       6},
      {"nothing to delete", 0, {"a", "\x1b", "d", "x", "\x1b"}, {}, 0, 0, 0,
       "Sorry, there are no places to be removed!"},
  };
  for (const EditorCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (int i = 0; i < c.preloaded; ++i) {
      SpecialPlace& sp = special_places.slots[special_places.count++];
      std::snprintf(sp.name, sizeof sp.name, "Spot %d", i);
      sp.latitude = static_cast<std::int16_t>(4400 + i);
      sp.longitude = 10000;
      sp.time_zone = 6;
    }
    std::string screens;
    std::size_t step = 0;
    hl::machine().on_wait = [&] {
      // Every screen is appended, so a message is found even if a later key has already removed
      // it.
      screens += hl::screen_text();
      if (step < c.steps.size()) hl::type(c.steps[step++]);
    };
    // The exception comes when the editor waits with no key queued. Catching it here ends just
    // this case, so the remaining ones still run.
    try {
      special_places_editor(selected, special_places);
    } catch (const platform::ScriptExhausted&) {
      ADD_FAILURE() << "the editor wanted more keys";
      continue;
    }
    EXPECT_EQ(step, c.steps.size()) << "the editor left before the script ended";
    // The step count covers whole strings only. This catches a string that was queued but not read
    // to its end.
    EXPECT_FALSE(platform::input_queued()) << "the editor left with keys unread";
    EXPECT_EQ(screen::window_count(), 0);
    std::vector<std::string> names;
    for (int i = 0; i < special_places.count; ++i) names.push_back(special_places.slots[i].name);
    EXPECT_EQ(names, c.names);
    if (!c.names.empty()) {
      // Additions go to the end of the list, so after an add this is the new place; after a
      // deletion it shows that the later record moved up complete.
      const SpecialPlace& last = special_places.slots[special_places.count - 1];
      EXPECT_EQ(last.latitude, c.latitude);
      EXPECT_EQ(last.longitude, c.longitude);
      EXPECT_EQ(last.time_zone, c.time_zone);
    }
    if (!c.shown.empty()) {
      EXPECT_NE(screens.find(c.shown), std::string::npos);
    }
    // Cancelled and refused entries must leave no trace either, so every slot from count on is
    // checked for an empty name.
    for (int i = special_places.count; i < MAX_SPECIAL_PLACES; ++i) {
      EXPECT_EQ(special_places.slots[i].name[0], '\0') << "slot " << i << " is free";
    }
  }
}

TEST_F(Editor, ListOfPlacesStaysBesideTheQuestions) {
  std::strcpy(special_places.slots[0].name, "North Pond");
  special_places.slots[0].latitude = 4421;
  special_places.slots[0].longitude = 10005;
  special_places.slots[0].time_zone = 7;
  special_places.count = 1;
  std::string seen;
  hl::machine().on_wait = [&] {
    seen = hl::screen_text();
    hl::type("q");
  };
  special_places_editor(selected, special_places);
  EXPECT_NE(seen.find("Locations"), std::string::npos);
  EXPECT_NE(seen.find("A. North Pond"), std::string::npos);
  EXPECT_NE(seen.find("Do you wish to 'A'dd, 'D'elete or 'Q'uit?"), std::string::npos);
}

TEST_F(Editor, LongNamesKeepTheDistanceLineInItsWindow) {
  // The longest name the field takes and a 19-character place name make a
  // line wider than the window; its fields must still sit where they belong.
  selected.region = 2;
  selected.area = 13;  // Moody
  selected.place = 4;
  apply_place_selection(selected, special_places);
  // Stops the test if the table indices above no longer lead to this 19-character name, as the row
  // compared below depends on its length.
  ASSERT_EQ(selected.place_name, "Sioux Falls Jnction");
  const std::vector<std::string> steps = {"a", "ABCDEFGHIJKLMNOPQRST\r", "y", "\x1b", "q"};
  std::size_t step = 0;
  std::string miles_row;
  hl::machine().on_wait = [&] {
    // Step 3 is the fourth wait, after the name and the 'y', when the distance line is on the
    // screen and Esc has not been typed yet.
    if (step == 3) miles_row = hl::row_text(12, 11, 59);  // the window's inside
    if (step < steps.size()) hl::type(steps[step++]);
  };
  special_places_editor(selected, special_places);
  // The row is exactly 59 columns wide. The 20-character name is kept whole, while the place name
  // is cut from 19 characters to 16 so that the line ends inside the window.
  EXPECT_EQ(miles_row, " ABCDEFGHIJKLMNOPQRST is 0   miles N/S of Sioux Falls Jnct ");
  EXPECT_EQ(special_places.count, 0);
}

// A name starting with '#' and a lone '-' are shown by the menu as a heading and a rule, which
// cannot be picked. The list has one entry, yet 'd' must give the same message as for an empty
// list, because a menu without a choice could not be answered.
TEST_F(Editor, ListOfHeadingsOnlyHasNothingToDelete) {
  for (const char* name : {"#Lakes", "-"}) {
    SCOPED_TRACE(name);
    SetUp();
    std::strcpy(special_places.slots[0].name, name);
    special_places.slots[0].latitude = 4421;
    special_places.slots[0].longitude = 10005;
    special_places.slots[0].time_zone = 7;
    special_places.count = 1;
    const std::vector<std::string> steps = {"d", "x", "q"};
    std::size_t step = 0;
    std::string screens;
    hl::machine().on_wait = [&] {
      screens += hl::screen_text();
      if (step < steps.size()) hl::type(steps[step++]);
    };
    special_places_editor(selected, special_places);
    EXPECT_EQ(step, steps.size());
    EXPECT_NE(screens.find("Sorry, there are no places to be removed!"), std::string::npos);
    // The message is dismissed with 'x' and the entry stays, as it was never offered for deletion.
    EXPECT_EQ(special_places.count, 1);
    EXPECT_EQ(screen::window_count(), 0);
  }
}

}  // namespace
}  // namespace places

/*
 * Drives the region, area and place menus with scripted keys on a headless PC and checks both what
 * is drawn and what ends up selected. The menus work on one file-level selection and one list of
 * special places, so every scenario begins from SetUp, which selects Pierre in Hughes. run() hooks
 * the wait for a key: the screen can be inspected first, then one script step queues the next key.
 * Once the menus return, the tests compare the selection's indices, names and coordinates with the
 * place tables or the special slots.
 */
#include "places/place_dialogs/location_menus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "places/places_db.h"
#include "platform/headless/headless.h"
#include "screen/menu.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "screen_compare.h"
#include "selection/selection.h"

namespace places {
namespace {

// The special places the dialogs and lookups under test are given.
SpecialPlaces special_places;

// The selection the dialogs under test change.
selection::Selection selected;

namespace hl = platform::headless;

// Scan codes of the extended arrow keys, which have no character of their own. They are queued
// with ext(), while Enter (13) and Esc (27) go through key().
constexpr int UP = 72, LEFT = 75, RIGHT = 77;

struct Indices {
  int region, area, place;
};

// Returns the first place in table order whose own name and area name both match. The area is
// needed because a name such as Midway occurs in several areas. Special places are not searched.
Indices find(const char* area_name, const char* place_name) {
  for (int r = 0; r < REGION_COUNT; ++r)
    for (int a = 0; a < state_regions[r].area_count; ++a) {
      const Area& area = state_regions[r].areas[a];
      if (std::strcmp(area.name, area_name) != 0) continue;
      for (int p = 0; p < area.place_count; ++p)
        if (std::strcmp(area.places[p].name, place_name) == 0) return {r, a, p};
    }
  // This marks the test as failed but does not stop it; the indices returned below do exist in the
  // tables, so the caller can still apply them.
  ADD_FAILURE() << place_name << " not found";
  return {0, 0, 0};
}

class LocationMenus : public ::testing::Test {
 protected:
  // Tests that loop over cases also call this by hand, because the framework runs it once per test
  // and a case leaves its selection behind. The special places are emptied before select(), which
  // passes them on.
  void SetUp() override {
    hl::reset();
    screen::toolkit_reset();
    screen::menu_colors(0x70, 0x6E, 0x4E);
    special_places = {};
    select(find("Hughes", "Pierre"));
  }
  void TearDown() override {
    hl::reset();
    screen::toolkit_reset();
    special_places = {};
  }
  // Sets the three indices, then lets apply_place_selection() fill in what follows from them, such
  // as the names the tests read. Without that call the selection would still carry the previous
  // place's name.
  static void select(Indices i) {
    selected.region = i.region;
    selected.area = i.area;
    selected.place = i.place;
    apply_place_selection(selected, special_places);
  }
  // Appends at count, so the caller must keep the list within its slots and the name within its
  // field. Coordinates are degrees times 100 plus minutes: 4421 is 44 degrees 21 minutes.
  static void add_special(const char* name, int lat, int lon, int zone) {
    SpecialPlace& sp = special_places.slots[special_places.count++];
    std::strcpy(sp.name, name);
    sp.latitude = static_cast<std::int16_t>(lat);
    sp.longitude = static_cast<std::int16_t>(lon);
    sp.time_zone = static_cast<std::int16_t>(zone);
  }
  // Runs the menus; at every wait for a key, look() sees the screen and the
  // next script step queues keys.
  void run(const std::vector<std::function<void()>>& script,
           const std::function<void()>& look = [] {}) {
    std::size_t step = 0;
    // look() comes before the step, so it sees the effect of the earlier keys and not of the one
    // about to be queued. Once the script is used up, nothing more is typed.
    hl::machine().on_wait = [&] {
      look();
      if (step < script.size()) script[step++]();
    };
    location_menus(selected, special_places);
    EXPECT_EQ(step, script.size()) << "the menus left before the script ended";
    EXPECT_EQ(screen::window_count(), 0) << "every menu closed";
  }
};

// The scan code is captured by value, so the step still holds it when run() calls it later, at its
// wait.
std::function<void()> ext(int scan) {
  return [scan] { hl::ext(scan); };
}
std::function<void()> key(int k) {
  return [k] { hl::key(k); };
}

// Item letters count from A at index 0, so the picture can be checked against the selection: B is
// region 1, M is area 12 (Hughes) and H is place 7 (Pierre).
TEST_F(LocationMenus, OpensOntoTheCurrentPlaceWithThePlaceMenuWaiting) {
  // The later menus cover most of the earlier ones' titles; Pierre is
  // highlighted, and Dewey - Lake and Hughes stay highlighted.
  const e2e::ExpectedScreen cascade{
      {
          "    ┌── Sele┌─── Sel┌ENT keeps ESC exits─┐                                      ",
          "    │ A. Aur│ A. Dew│ A. Alto            │                                      ",
          "    │ B. Dew│ B. Dou│ B. Blunt           │                                      ",
          "    │ C. Law│ C. Edm│ C. Canning         │                                      ",
          "    │ D. Rob│ D. Fal│ D. De Grey         │                                      ",
          "    └────── │ E. Fau│ E. Gray Goose      │                                      ",
          "            │ F. Gra│ F. Harrold         │                                      ",
          "            │ G. Gre│ G. Oahe            │                                      ",
          "            │ H. Haa│ H. Pierre          │                                      ",
          "            │ I. Ham│ I. Rousseau        │                                      ",
          "            │ J. Han└───── ← More → ─────┘                                      ",
          "            │ K. Hanson            │                                            ",
          "            │ L. Harding           │                                            ",
          "            │ M. Hughes            │                                            ",
          "            │ N. Hutchinson        │                                            ",
          "            │ O. Hyde              │                                            ",
          "            │ P. Jackson           │                                            ",
          "            │ Q. Jerauld           │                                            ",
          "            │ R. Jones             │                                            ",
          "            │ S. Kingsbury         │                                            ",
          "            │ T. Lake              │                                            ",
          "            │ U. 'Special' Places  │                                            ",
          "            └────── ← More → ──────┘                                            ",
          "                                                                                ",
          "                                                                                ",
      },
      {
          "ssssffffffffffffffffffffffffffffffffffffffssssssssssssssssssssssssssssssssssssss",
          "ssssfmmmmmmmfmmmmmmmfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssss",
          "ssssfhhhhhhhfmmmmmmmfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssss",
          "ssssfmmmmmmmfmmmmmmmfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssss",
          "ssssfmmmmmmmfmmmmmmmfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssss",
          "ssssfffffffffmmmmmmmfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmfhhhhhhhhhhhhhhhhhhhhfssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmfmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmfffffffaffffffefffffffssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmmmssssssssssssssssssssssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfhhhhhhhhhhhhhhhhhhhhhhfssssssssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssfmmmmmmmmmmmmmmmmmmmmmmfssssssssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssffffffffaffffffaffffffffssssssssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss",
          "ssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss",
      },
      e2e::QUILLFIN_COLOURS};
  const Indices pierre = find("Hughes", "Pierre");
  int waits = 0;
  run({key(27)}, [&] {
    ++waits;
    EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), cascade));
  });
  // A second wait would mean that Esc had only gone back one menu instead of closing all three.
  EXPECT_EQ(waits, 1) << "one wait: the place menu";
  EXPECT_EQ(selected.place, pierre.place);
}

TEST_F(LocationMenus, ArrowHintsShowWhereEachMenuLeads) {
  // Region 0 has 20 areas: its area menu has 21 items, bottom border on row 22.
  select({0, 0, 0});
  // Each menu's bottom border: the arrow that leads on is steady, the one
  // that leads nowhere blinks. The place menu waits first; each Left
  // uncovers the menu before it.
  const e2e::ExpectedScreen borders[] = {
      {{"└───── ← More → ─────┘"}, {"fffffffaffffffefffffff"}, e2e::QUILLFIN_COLOURS},
      {{"└────── ← More → ──────┘"}, {"ffffffffaffffffaffffffff"}, e2e::QUILLFIN_COLOURS},
      {{"└────── ← More → ──────┘"}, {"ffffffffeffffffaffffffff"}, e2e::QUILLFIN_COLOURS},
  };
  std::size_t waits = 0;
  // The three waits see the place, area and region menus in that order, and the number of the wait
  // picks the border to compare.
  run({ext(LEFT), ext(LEFT), key(27)}, [&] {
    // The loop runs on without a break, so top ends as the highest slot in use, which is the menu
    // opened last.
    int top = -1;
    for (int m = 0; m < screen::MENU_MAX; ++m) {
      if (screen::menu_get(m) != nullptr) top = m;
    }
    // A failed ASSERT here leaves only the lambda, not the test. waits then stays behind, and the
    // final count reports it too.
    ASSERT_GE(top, 0);
    ASSERT_LT(waits, std::size(borders));
    const screen::Menu* menu = screen::menu_get(top);
    const screen::TextWindow* w = screen::window_get(menu->window);
    // Row 0 holds the title and the items start on row 1, so a menu of 4 items has its bottom
    // border on row 5 and one of 21 items on row 22.
    EXPECT_EQ(w->bottom, menu->count + 1);
    if (menu->count == 21) {
      EXPECT_EQ(w->bottom, 22);
    }
    EXPECT_TRUE(e2e::region_is(e2e::headless_screen(), w->bottom, w->left, borders[waits])) << "wait " << waits;
    ++waits;
  });
  EXPECT_EQ(waits, std::size(borders));
}

TEST_F(LocationMenus, EscapeAnywhereKeepsTheSelection) {
  const std::vector<std::vector<std::function<void()>>> scripts = {
      {key(27)},                                // place menu
      {ext(LEFT), key(27)},                     // area menu
      {ext(LEFT), ext(LEFT), key(27)},          // region menu
      {ext(LEFT), ext(UP), ext(RIGHT), key(27)},  // another area's places
  };
  // The last script highlights Harding and opens its places before Esc, which shows that moving
  // through the menus writes nothing to the selection until a place is chosen.
  for (const auto& script : scripts) {
    SetUp();
    const selection::Selection before = selected;
    run(script);
    EXPECT_EQ(selected.region, before.region);
    EXPECT_EQ(selected.area, before.area);
    EXPECT_EQ(selected.place, before.place);
    EXPECT_EQ(selected.place_name, before.place_name);
  }
}

TEST_F(LocationMenus, ChoosingMovesThroughTheCascade) {
  struct Case {
    const char* what;
    std::vector<std::function<void()>> script;
    const char* area;
    const char* place;
  };
  const Indices pierre = find("Hughes", "Pierre");
  // Up from Hughes, area 12, lands on Harding, area 11. The place menu there opens at Pierre's
  // index, 7, so Enter twice chooses Harding's eighth place.
  const char* harding_place = state_regions[1].areas[11].places[pierre.place].name;
  const std::vector<Case> cases = {
      {"Enter on the waiting place menu", {key(13)}, "Hughes", "Pierre"},
      {"a letter chooses at once", {key('a')}, "Hughes", state_regions[1].areas[12].places[0].name},
      {"the place index carries to the next area", {ext(LEFT), ext(UP), key(13), key(13)}, "Harding",
       harding_place},
      {"Right on the place menu runs it again", {ext(RIGHT), key(13)}, "Hughes", "Pierre"},
      {"back to the regions and forward again",
       {ext(LEFT), ext(LEFT), ext(UP), ext(RIGHT), key(13), key(13)}, "Clark",
       state_regions[0].areas[12].places[pierre.place].name},  // both indices carried over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The number of steps matters as much as the result: if 'a' only moved the highlight, the menu
    // would wait again after the script had ended.
    run(c.script);
    EXPECT_EQ(selected.area_name, c.area);
    EXPECT_EQ(selected.place_name, c.place);
  }
}

TEST_F(LocationMenus, PlaceIndexTooLargeForTheNextAreaStartsAtItsFirst) {
  // Index 21 is the 22nd place of Spink, area 4. Up leads to area 3, Shannon, where that index
  // does not exist, so the highlight falls back to 0 rather than to the last place.
  const Indices last = find("Spink", state_regions[3].areas[4].places[21].name);
  select(last);
  run({ext(LEFT), ext(UP), key(13), key(13)});
  EXPECT_EQ(selected.area_name, "Shannon");
  EXPECT_EQ(selected.place, 0);
}

TEST_F(LocationMenus, SpecialPlacesEntry) {
  // None: the entry is shown but neither its letter nor Enter picks it.
  std::vector<int> windows;
  // The counts are taken before each key acts: 3 windows with the place menu open, 2 after Left,
  // and still 2 after 'U', so no list of special places was opened.
  run({ext(LEFT), key('U'), key(27)}, [&] { windows.push_back(screen::window_count()); });
  EXPECT_EQ(windows, (std::vector<int>{3, 2, 2}));
  // The leading '#' makes the menu show the entry as a heading that cannot be picked; with at
  // least one special place a blank takes its position.
  EXPECT_STREQ(special_entry_text(special_places), "#'Special' Places");

  SetUp();
  // The two places differ in every field, so the checks below can tell which slot was copied into
  // the selection.
  add_special("North Pond", 4421, 10005, 7);
  add_special("Deep Hole", 4310, 9700, 5);
  EXPECT_STREQ(special_entry_text(special_places), " 'Special' Places");
  run({ext(LEFT), key('U'), key('b')});
  // Region 1 has table areas 0 to 19. The special places use the next index, 20, which is also the
  // position of letter U in the area menu.
  EXPECT_EQ(selected.area, 20);
  EXPECT_EQ(selected.place, 1);
  EXPECT_EQ(selected.area_name, "'Special' Places");
  EXPECT_EQ(selected.place_name, "Deep Hole");
  EXPECT_EQ(selected.latitude, 4310);
  EXPECT_EQ(selected.longitude, 9700);
  EXPECT_EQ(selected.time_zone, 5);
}

}  // namespace
}  // namespace places

// The name search dialog: the typed name, the list of matches, the choice.
#include "places/place_dialogs/name_search_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hughes_fixture.h"
#include "places/places_db.h"
#include "platform/headless/headless.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "selection/selection.h"

namespace places {
namespace {

// The special places the dialog is given.
SpecialPlaces special_places;

// The selection the dialog changes.
selection::Selection selected;

namespace hl = platform::headless;

class NameSearchDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    start_in_hughes(special_places, selected);
    apply_place_selection(selected, special_places);
  }
  void TearDown() override {
    hl::reset();
    screen::toolkit_reset();
  }
  // Each step queues keys at one wait; rows are the screen at each wait.
  std::vector<std::string> run(const std::vector<std::string>& steps) {
    std::vector<std::string> screens;
    std::size_t step = 0;
    hl::machine().on_wait = [&] {
      screens.push_back(hl::screen_text());
      if (step < steps.size()) hl::type(steps[step++]);
    };
    name_search(selected, special_places);
    EXPECT_EQ(step, steps.size());
    EXPECT_EQ(screen::window_count(), 0);
    return screens;
  }
};

TEST_F(NameSearchDialog, ChoosingAMatchSelectsIt) {
  const auto screens = run({"Rapid\r", "b"});
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_NE(screens[1].find("A. Rapid City, Pennington K-R"), std::string::npos);
  EXPECT_NE(screens[1].find("B. Rapid Valley, Pennington K-R"), std::string::npos);
  EXPECT_EQ(screens[1].find("More!"), std::string::npos);
  EXPECT_EQ(selected.place_name, "Rapid Valley");
  EXPECT_EQ(selected.area_name, "Pennington K-R");
}

TEST_F(NameSearchDialog, CutListSaysMoreAndEscapeKeepsTheSelection) {
  const std::string before = selected.place_name;
  const auto screens = run({"S\r", "\x1b"});
  ASSERT_EQ(screens.size(), 2u);
  // 23 items: the bottom border is row 24, with the caption on it.
  const std::string row24 = screens[1].substr(24 * 81);
  EXPECT_NE(row24.find(" More! "), std::string::npos) << row24;
  EXPECT_EQ(selected.place_name, before);
}

TEST_F(NameSearchDialog, NothingSimilarSaysSo) {
  const std::string before = selected.place_name;
  for (const char* typed : {" Pierre\r", "\r", "Xq\r"}) {
    SetUp();
    const auto screens = run({typed, "x"});
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_NE(screens[1].find(" Sorry, none of the databased selections are similar. "),
              std::string::npos)
        << typed;
    EXPECT_EQ(selected.place_name, before);
  }
  SetUp();
  run({"\x1b"});  // Esc in the name field ends the search
  EXPECT_EQ(selected.place_name, before);
}

}  // namespace
}  // namespace places

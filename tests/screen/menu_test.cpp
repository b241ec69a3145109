/*
 * Drives the lettered menus on the headless PC and checks both what a selection returns and which
 * characters and attributes it leaves on screen. The tests usually open a menu, queue keys or
 * mouse events, and only then call menu_select, which consumes that script; a script must
 * therefore end in something that finishes the selection. Colours, mouse handler, open menus and
 * queued input are shared toolkit state, so loops that need independent cases call fresh() and
 * then repeat the setup they depend on.
 */
#include "screen/menu.h"

#include <map>
#include <string>
#include <vector>

#include "fixture.h"
#include "screen_compare.h"
#include "screen/keyboard.h"
#include "screen/windows.h"

namespace {

using namespace screen;
namespace hl = screen_test::hl;

// PC text attributes hold the background in the high four bits and the foreground in the low four:
// 0x70 is black on grey, 0x6E yellow on brown, 0x4E yellow on red.
constexpr int NORMAL = 0x70, FRAME = 0x6E, HIGHLIGHT = 0x4E;
// Row and column count from 0 and name the frame's corner, so the first item line of a framed menu
// is row 5 and its text starts in column 11.
constexpr int TOP = 4, LEFT = 10;
// The whole-screen checks' letters for these colours and the shadow.
const std::map<char, int> MENU_COLOURS = {{'m', NORMAL}, {'f', FRAME}, {'h', HIGHLIGHT}, {'s', 0x07}};

// Items 0, 2 and 3 can be chosen; 1 and 4 cannot.
const std::vector<std::string_view> ITEMS = {"Alpha", "#Beta", "Gamma", "Delta", "#Omega"};

class Menus : public screen_test::Toolkit {
 protected:
  // The base class resets the toolkit, so the mouse and colours have to be set after it, not
  // before.
  void SetUp() override {
    Toolkit::SetUp();
    mouse_setup(0x55);
    menu_colors(NORMAL, FRAME, HIGHLIGHT);
  }
  // The text of the framed menu of ITEMS under the given top line (the
  // frame, with the title if it has one).
  static std::vector<std::string_view> items_text(std::string_view top) {
    // Each row is 22 cells: 20 of text between two border cells. A '#' item loses its mark but
    // still uses up a letter, which is why Gamma is C. The top line is held only as a view, so its
    // characters must outlive the returned vector.
    return {
        top,
        "║ A. Alpha           ║",
        "║ B. Beta            ║",
        "║ C. Gamma           ║",
        "║ D. Delta           ║",
        "║ E. Omega           ║",
        "╚════════════════════╝",
    };
  }
  // Whether the untitled framed menu of ITEMS at (TOP, LEFT) shows with the
  // line of item current highlighted (none for -1).
  static testing::AssertionResult items_lit_at(int current) {
    // One colour letter stands for one cell. The highlight fills all 20 inner cells but leaves the
    // two border cells in the frame colour.
    static const std::string_view line = "fmmmmmmmmmmmmmmmmmmmmf", lit = "fhhhhhhhhhhhhhhhhhhhhf",
                                  frame = "ffffffffffffffffffffff";
    e2e::ExpectedScreen menu{items_text("╔════════════════════╗"), {frame}, MENU_COLOURS};
    // The top border's attributes are already in place; five item rows and the bottom border bring
    // them to seven, matching the rows of text.
    for (int i = 0; i < 5; ++i) menu.attributes.push_back(i == current ? lit : line);
    menu.attributes.push_back(frame);
    return e2e::region_is(e2e::headless_screen(), TOP, LEFT, menu);
  }
  static std::string line(int i, int len = 20) { return hl::row_text(TOP + 1 + i, LEFT + 1, len); }
};

TEST_F(Menus, LayoutOfLinesAndWindow) {
  // The pattern goes in before the snapshot so that closing the menu has distinctive cells to
  // restore. On a blank screen, a leftover blank or a missed shadow cell could go unnoticed.
  paint_pattern();
  const auto before = video();
  const std::string longest(35, 'x');
  // Covers three treatments of item text: outer blanks are trimmed, the longest item sets the
  // width, and only the leading '#' is removed while the quotes stay.
  const std::vector<std::string_view> items = {"  Short  ", longest, "#'Special' Places"};
  const int m = menu_open(TOP, LEFT, "Title", items, 3);
  ASSERT_EQ(m, 0);
  const int w = menu_get(m)->window;
  const TextWindow* t = window_get(w);
  // The letter prefix takes 4 cells, the text 35 and a closing blank 1, making 40; the two borders
  // bring it to 42.
  EXPECT_EQ(t->right - t->left + 1, 42) << "35 characters make a window 42 columns wide";
  EXPECT_EQ(t->bottom, TOP + 4);
  // The title centred on the top border, '#' not shown, the shadow two
  // columns right and one row down keeping the pattern's characters; the
  // pattern's own cells at two corners are not compared.
  const e2e::ExpectedScreen window{
      {
          "╔═════════════════Title══════════════════╗-.",
          "║ A. Short                               ║#$",
          "║ B. xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx ║st",
          "║ C. 'Special' Places                    ║ij",
          "╚════════════════════════════════════════╝_`",
          "+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUV",
      },
      {
          "ffffffffffffffffffffffffffffffffffffffffff??",
          "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfss",
          "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfss",
          "fmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmfss",
          "ffffffffffffffffffffffffffffffffffffffffffss",
          "??ssssssssssssssssssssssssssssssssssssssssss",
      },
      MENU_COLOURS};
  EXPECT_TRUE(e2e::region_is(e2e::headless_screen(), TOP, LEFT, window));
  EXPECT_EQ(menu_get(m)->texts[1].size(), 40u);
  EXPECT_EQ(menu_get(m)->keys[2], 1);
  menu_close(m);
  EXPECT_TRUE(video() == before);
  EXPECT_EQ(menu_get(m), nullptr);

  // Short items: at least 20 characters; unframed: no frame, no shadow, no title.
  const std::vector<std::string_view> small = {"a", "b"};
  // The first menu is closed by now, so its snapshot also serves as the background for this one.
  const int u = menu_open(TOP, LEFT, "Ignored", small, 0);
  const TextWindow* ut = window_get(menu_get(u)->window);
  EXPECT_EQ(ut->right - ut->left + 1, 20);
  EXPECT_EQ(ut->bottom, TOP + 1);
  EXPECT_EQ(hl::row_text(TOP, LEFT, 20), " A. a" + std::string(15, ' '));
  menu_close(u);
  EXPECT_TRUE(video() == before);
}

TEST_F(Menus, Selection) {
  // A start of 0 or more is the item index itself. A negative start -n means item n-1 and lets
  // Left and Right end the selection: -3 starts at item 2, Down moves to 3, and Right then returns
  // MENU_RIGHT with 3 still current.
  struct Case {
    const char* name;
    int start;
    std::vector<int> keys;  // > 0 plain, < 0 extended scan code
    int result;
    int current;  // the menu's item afterwards
  };
  // Negating the scan codes keeps them apart from plain keys of the same value: 72 is both the up
  // arrow and the letter H.
  const int UP = -KEY_UP, DOWN = -KEY_DOWN, LEFT_KEY = -KEY_LEFT, RIGHT_KEY = -KEY_RIGHT;
  const Case cases[] = {
      {"Enter takes the start", 2, {13}, 2, 2},
      {"letter", 0, {'c'}, 2, 2},
      {"capital letter", 0, {'C'}, 2, 2},
      {"letter of a '#' item is ignored", 0, {'b', 'e', 13}, 0, 0},
      {"Ctrl-A chooses no '#' item", 0, {1, 13}, 0, 0},
      {"up on the first wraps, skipping '#'", 0, {UP, 13}, 3, 3},
      {"down skips '#'", 0, {DOWN, 13}, 2, 2},
      {"down on the last wraps", 3, {DOWN, 13}, 0, 0},
      {"up skips '#'", 2, {UP, 13}, 0, 0},
      {"start on a '#' item moves on", 1, {13}, 2, 2},
      {"Esc", 2, {27}, -1, -1},
      {"positive start ignores Left and Right", 3, {LEFT_KEY, RIGHT_KEY, 13}, 3, 3},
      {"other extended keys ignored", 0, {-71, -79, -73, -81, -59, 13}, 0, 0},
      {"negative start: Left", -3, {LEFT_KEY}, MENU_LEFT, 2},
      {"negative start: Right after a move", -3, {DOWN, RIGHT_KEY}, MENU_RIGHT, 3},
      {"negative start: Enter", -1, {13}, 0, 0},
      {"unknown keys stay in the menu", 0, {'z', '1', ' ', 'd'}, 3, 3},
  };
  for (const Case& c : cases) {
    fresh(false);
    mouse_setup(0x55);
    menu_colors(NORMAL, FRAME, HIGHLIGHT);
    const int m = menu_open(TOP, LEFT, "", ITEMS, 3);
    for (int k : c.keys) {
      if (k > 0) hl::key(k);
      else hl::ext(-k);
    }
    EXPECT_EQ(menu_select(m, c.start), c.result) << c.name;
    EXPECT_EQ(menu_get(m)->current, c.current) << c.name;
    // Keys left in the queue would mean the selection ended before the script's last key.
    EXPECT_FALSE(platform::input_queued()) << c.name << ": every key was read";
    EXPECT_TRUE(items_lit_at(c.current)) << c.name;
    // An item or Esc (-1 and up) must leave the cursor visible; any result below -1 must leave it
    // hidden.
    EXPECT_EQ(platform::cursor_visible(), c.result >= -1) << c.name << ": cursor shown again";
  }
}

TEST_F(Menus, AutomaticChoiceReadsNoKey) {
  struct Case {
    int start, result;
  };
  const Case cases[] = {
      {MENU_AUTO + 3, 3}, {MENU_AUTO + 0, 0},
      {MENU_AUTO + 1, 2},  // '#' item: passed on to the next one
      {MENU_AUTO + 4, 0},  // past the last item the letters come round again
  };
  for (const Case& c : cases) {
    fresh(false);
    menu_colors(NORMAL, FRAME, HIGHLIGHT);
    const int m = menu_open(TOP, LEFT, "", ITEMS, 3);
    key_extended = true;  // left over from an arrow key read earlier
    EXPECT_EQ(menu_select(m, c.start), c.result) << c.start;  // an empty script: any read throws
    EXPECT_TRUE(items_lit_at(c.result)) << c.start;
  }
  // Automatic choices that land on letters which are also scan codes (H, K, M, P).
  std::vector<std::string> many;
  // Sixteen items are needed to reach the letter P, which belongs to index 15.
  for (int i = 0; i < 16; ++i) many.push_back("item " + std::to_string(i));
  const int m = menu_open(0, 40, "", many, 1);
  for (int i : {7, 10, 12, 15}) {
    // Item 7 has the letter H, code 72. With the stale flag still believed, it would act as the up
    // arrow instead of choosing item 7.
    key_extended = true;
    EXPECT_EQ(menu_select(m, MENU_AUTO + i), i);
  }
}

TEST_F(Menus, MouseChooses) {
  struct Case {
    const char* name;
    void (*script)();
    int result;
  };
  // The clicks at column 5 lie outside the menu, which starts at column 10: a button acts as a key
  // on the current item and does not pick the line under the pointer.
  const Case cases[] = {
      {"left button is Enter", [] { hl::mouse_release(0, 5, 5); }, 0},
      {"right button is Esc", [] { hl::mouse_release(1, 5, 5); }, -1},
      {"moving down then a click",
       [] {
         // The first move only gives a starting position. The second goes down one row, 8 pixels
         // or 48 mickeys, which passes the threshold of 30 and makes one Down, from item 0 over
         // '#Beta' to item 2.
         hl::mouse_move_to(5, 5);
         hl::mouse_move_to(6, 5);
         hl::mouse_release(0, 6, 5);
       },
       2},
  };
  for (const Case& c : cases) {
    fresh(false);
    mouse_setup(0x55);
    menu_colors(NORMAL, FRAME, HIGHLIGHT);
    const int m = menu_open(TOP, LEFT, "", ITEMS, 3);
    // The script runs after the reset and mouse setup, because events queued earlier would not
    // survive to be read.
    c.script();
    EXPECT_EQ(menu_select(m, 0), c.result) << c.name;
  }
}

TEST_F(Menus, SeparatorsInFramedMenusOnly) {
  const std::vector<std::string_view> items = {"One", "-", "Two"};
  const int m = menu_open(TOP, LEFT, "", items, 1);
  // These are code page 437 bytes for a single rule joined to the double side borders; it spans
  // all 22 cells, so it replaces the border cells of its row too.
  EXPECT_EQ(hl::row_text(TOP + 2, LEFT, 22), "\xC3" + std::string(20, '\xC4') + "\xB4");
  hl::ext(KEY_DOWN);
  hl::key(13);
  EXPECT_EQ(menu_select(m, 0), 2) << "the rule is skipped";
  hl::key('b');
  hl::key(13);
  EXPECT_EQ(menu_select(m, 0), 0) << "and has no letter";
  menu_close(m);

  // Without a frame, "-" is an ordinary item with its own letter, and that letter chooses it.
  const int u = menu_open(TOP, LEFT, "", items, 0);
  EXPECT_EQ(hl::row_text(TOP + 1, LEFT, 6), " B. - ");
  hl::key('b');
  EXPECT_EQ(menu_select(u, 0), 1);
  menu_close(u);
}

TEST_F(Menus, RefusedMenus) {
  const auto before = video();
  const std::vector<std::string_view> none;
  const std::vector<std::string_view> unchoosable = {"#a", "#b"};
  const std::vector<std::string_view> too_many(MENU_ITEMS_MAX + 1, "x");
  EXPECT_EQ(menu_open(0, 0, "", none, 1), -1);
  EXPECT_EQ(menu_open(0, 0, "", unchoosable, 1), -1);
  EXPECT_EQ(menu_open(0, 0, "", too_many, 0), -1);
  EXPECT_TRUE(video() == before) << "nothing drawn";
  // A refused menu must not leave an open window behind either, even one that shows nothing.
  EXPECT_EQ(window_count(), 0);

  const std::vector<std::string_view> one = {"x"};
  for (int i = 0; i < MENU_MAX; ++i) EXPECT_EQ(menu_open(i, 0, "", one, 0), i);
  EXPECT_EQ(menu_open(0, 40, "", one, 0), -1);
  EXPECT_EQ(window_count(), MENU_MAX);
  // Freeing a slot in the middle shows that the handle is reused, while the other open menus keep
  // theirs.
  menu_close(4);
  EXPECT_EQ(menu_open(0, 40, "", one, 0), 4) << "the lowest free slot";
  EXPECT_EQ(menu_select(77, 0), -1);
}

TEST_F(Menus, MouseArea) {
  const std::vector<std::string_view> items = {"ab", "abcdef", "abc"};
  // The area covers the item lines inside a frame at this corner, at 8 virtual pixels a cell. The
  // longest item has 6 characters, so x runs from 88 to 144 and y from 40 to 56: (0, 0) is pulled
  // to (88, 40), (639, 199) to (144, 56), and (100, 50) stays.
  menu_mouse_area(TOP, LEFT, items);
  struct Case {
    int x, y, want_x, want_y;
  };
  const Case cases[] = {
      {0, 0, (LEFT + 1) * 8, (TOP + 1) * 8},
      {639, 199, (LEFT + 6 + 2) * 8, (TOP + 3) * 8},
      {100, 50, 100, 50},
  };
  for (const Case& c : cases) {
    platform::push_mouse(MOUSE_LEFT_UP, 0, c.x, c.y);
    platform::key_available();  // hands the event to the driver
    EXPECT_EQ(mouse_event.x, c.want_x);
    EXPECT_EQ(mouse_event.y, c.want_y);
  }
}

TEST_F(Menus, MonochromeColours) {
  fresh(true);
  menu_colors(NORMAL, FRAME, HIGHLIGHT);
  const int m = menu_open(TOP, LEFT, "Mono", ITEMS, 3);
  // The letter moves the highlight to Delta before returning, so the fifth row expected below is
  // bright all the way across.
  hl::key('d');
  EXPECT_EQ(menu_select(m, 0), 3);
  // Yellow on red shows bright on black, the frame too; the lines stay
  // black on grey.
  const e2e::ExpectedScreen mono{
      items_text("╔════════Mono════════╗"),
      {
          "bbbbbbbbbbbbbbbbbbbbbb",
          "bmmmmmmmmmmmmmmmmmmmmb",
          "bmmmmmmmmmmmmmmmmmmmmb",
          "bmmmmmmmmmmmmmmmmmmmmb",
          "bbbbbbbbbbbbbbbbbbbbbb",
          "bmmmmmmmmmmmmmmmmmmmmb",
          "bbbbbbbbbbbbbbbbbbbbbb",
      },
      {{'m', 0x70}, {'b', 0x0F}}};
  EXPECT_TRUE(e2e::region_is(e2e::headless_screen(), TOP, LEFT, mono));
}

}  // namespace

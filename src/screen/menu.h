// The list-selection widget: a shadowed window of lettered lines (" A. text")
// chosen with the arrows, hot letters, Enter, Esc or the mouse. An item
// beginning with '#' is shown but cannot be chosen; one beginning with '-' in
// a framed menu is a separator rule. Menu ids are 0 .. MENU_MAX-1, -1 none.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace screen {

constexpr int MENU_MAX = 10;
constexpr int MENU_ITEMS_MAX = 24;
// menu_select's start for an automatic choice of item i, without reading a key.
constexpr int MENU_AUTO = 25;
// menu_select results besides an item index.
constexpr int MENU_ESC = -1;
constexpr int MENU_RIGHT = -2;  // only with a negative start
constexpr int MENU_LEFT = -3;   // only with a negative start

// One slot of the menu table.
struct Menu {
  int count = 0;     // items; 0 marks a free slot
  int current = 0;   // the highlighted (finally chosen) item, -1 after Esc
  int window = -1;   // the menu's window
  int last = 0;      // the item drawn highlighted now
  std::array<int, MENU_ITEMS_MAX> keys{};  // hot key 'A' + i, or 1 when it cannot be chosen
  std::array<std::string, MENU_ITEMS_MAX> texts;  // the display lines
  std::array<bool, MENU_ITEMS_MAX> separator{};   // drawn as a rule
};

// The slot of menu m (read only); nullptr unless m is open.
const Menu* menu_get(int m);

// Colours of items and inside, frame and title, and the highlight, for menus opened afterwards.
void menu_colors(int normal, int frame, int highlight);
// Opens a menu at (top, left) with a centred title when framed (style > 0).
// -1 with no free slot, no window, no items, more than MENU_ITEMS_MAX, or none that can be chosen.
int menu_open(int top, int left, std::string_view title, std::span<const std::string_view> items, int style);
int menu_open(int top, int left, std::string_view title, std::span<const std::string> items, int style);
// Lets the user choose: the item index, MENU_ESC, or with a negative start
// MENU_RIGHT / MENU_LEFT. The highlight starts on start, on ~start when start
// is negative; start >= MENU_AUTO chooses item start - MENU_AUTO (or the next
// one that can be chosen) at once.
int menu_select(int m, int start);
// Closes the menu's window and frees the slot.
void menu_close(int m);
// Redraws line i in the normal / highlight colour.
void menu_item_normal(int m, int i);
void menu_item_mark(int m, int i);
// Moves the highlight to item, or on past the items that cannot be chosen.
void menu_move(int m, int item, bool forward);
// Keeps the mouse pointer within a menu of these items opened at (top, left).
void menu_mouse_area(int top, int left, std::span<const std::string_view> items);
// The "More" of a menu with neighbours on either side (the next page, the
// next level): the caption "   More   " on the frame's bottom row with a left
// arrow at screen column col and a right arrow 7 columns on, each blinking
// yellow where there is more that way and plain white where there is not.
void menu_more_arrows(int m, int col, bool more_left, bool more_right);

}  // namespace screen

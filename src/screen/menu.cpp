/*
 * Keeps a fixed table of pop-up menus and runs the choice among their lines. menu_open builds the
 * lettered texts and hot keys, then fills a free slot; menu_select loops on keys, moving the
 * highlight through menu_move, until one of them ends the choice. The window stays on screen
 * afterwards until menu_close. A count above zero marks an open slot, and calls that take an id
 * check it first.
 */
#include "screen/menu.h"

#include <algorithm>
#include <vector>

#include "screen/keyboard.h"
#include "screen/state_reset.h"
#include "screen/text.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace screen {
namespace {

struct MenuColours {
  int normal = 0x70, frame = 0x6E, highlight = 0x4E;
};

std::array<Menu, MENU_MAX> menus;
MenuColours colours;

constexpr int CANNOT_CHOOSE = 1;

bool is_open(int m) { return m >= 0 && m < MENU_MAX && menus[m].count > 0; }

void draw_line(int m, int i, int attr) {
  const Menu& mu = menus[m];
  if (i < 0 || i >= mu.count) return;
  if (mu.separator[i]) {
    window_rule(mu.window, i);
    return;
  }
  window_goto(mu.window, i, 0);
  string_put(mu.texts[i], attr);
}

// The second % brings negative results into range: -1 of 5 gives (-1 + 5) % 5 = 4, so Up from the
// first line reaches the last.
int wrap(int item, int count) { return ((item % count) + count) % count; }

}  // namespace

namespace detail {
void menus_state_reset() {
  for (Menu& mu : menus) mu = Menu{};
  colours = MenuColours{};
}
}  // namespace detail

const Menu* menu_get(int m) { return is_open(m) ? &menus[m] : nullptr; }

// The frame keeps the colour its window opened with, but draw_line reads this record at each
// redraw, so lines of an open menu take the new colours when next drawn.
void menu_colors(int normal, int frame, int highlight) { colours = {normal, frame, highlight}; }

int menu_open(int top, int left, std::string_view title, std::span<const std::string_view> items, int style) {
  const int count = static_cast<int>(items.size());
  if (count < 1 || count > MENU_ITEMS_MAX) return -1;
  int m = 0;
  while (m < MENU_MAX && menus[m].count > 0) ++m;
  if (m == MENU_MAX) return -1;

  std::size_t longest = 0;
  for (std::string_view item : items) longest = std::max(longest, item.size());
  // A longest item of 30 gives 35: 4 cells for the " A. " prefix and 31 for the padded text, so
  // the highlight spans the whole inside.
  const int width = std::max(static_cast<int>(longest) + 5, 20);

  // Built aside and moved into the table only once the window is open, so a failure leaves the
  // slot free.
  Menu mu;
  bool any_choice = false;
  for (int i = 0; i < count; ++i) {
    std::string_view item = items[static_cast<std::size_t>(i)];
    mu.keys[i] = 0;
    if (style > 0 && item.starts_with('-')) {
      mu.keys[i] = CANNOT_CHOOSE;
      mu.separator[i] = true;
      mu.texts[i] = item;
      continue;
    }
    if (item.starts_with('#')) {
      item.remove_prefix(1);
      mu.keys[i] = CANNOT_CHOOSE;
    }
    std::string padded;
    text_pad(item, padded, width - 4);
    mu.texts[i] = std::string{' ', static_cast<char>('A' + i), '.', ' '} + padded;
    if (mu.keys[i] != CANNOT_CHOOSE) {
      // Letters follow the position, and separators use one up: "x", "-", "y" in a framed menu get
      // A, none and C.
      mu.keys[i] = 'A' + i;
      any_choice = true;
    }
  }
  // Without an item to choose the highlight would search for ever.
  if (!any_choice) return -1;

  // Must precede the opening, because a window copies the current attributes then.
  text_colors(colours.normal, colours.frame);
  mu.window = style > 0 ? window_open_shadowed(top, left, top + count + 1, left + width + 1, style)
                        : window_open(top, left, top + count - 1, left + width - 1, 0);
  if (mu.window < 0) return -1;
  mu.count = count;
  menus[m] = std::move(mu);
  if (style > 0 && !title.empty()) window_title(menus[m].window, title, 0);
  for (int i = 0; i < count; ++i) draw_line(m, i, colours.normal);
  menus[m].current = menus[m].last = 0;
  return m;
}

int menu_open(int top, int left, std::string_view title, std::span<const std::string> items, int style) {
  std::vector<std::string_view> views(items.begin(), items.end());
  return menu_open(top, left, title, std::span<const std::string_view>(views), style);
}

void menu_item_normal(int m, int i) {
  if (is_open(m)) draw_line(m, i, colours.normal);
}

void menu_item_mark(int m, int i) {
  if (is_open(m)) draw_line(m, i, colours.highlight);
}

// Clears the highlight from last, not current, as menu_select may already have changed current.
// Unchoosable lines are passed in the direction of travel, at most count steps.
void menu_move(int m, int item, bool forward) {
  if (!is_open(m)) return;
  Menu& mu = menus[m];
  menu_item_normal(m, mu.last);
  item = wrap(item, mu.count);
  for (int tries = 0; mu.keys[item] == CANNOT_CHOOSE && tries < mu.count; ++tries) {
    item = wrap(item + (forward ? 1 : -1), mu.count);
  }
  mu.current = mu.last = item;
  menu_item_mark(m, item);
}

int menu_select(int m, int start) {
  if (!is_open(m)) return MENU_ESC;
  Menu& mu = menus[m];
  const bool automatic = start >= MENU_AUTO;
  const bool left_right = start < 0;
  // A start of -1 gives item 0 and -3 gives item 2, while 27 gives item 2 automatically.
  const int first = automatic ? start - MENU_AUTO : left_right ? -start - 1 : start;
  int n = first;
  cursor_hide();
  menu_move(m, first, true);
  mouse_event.mask = 0;
  for (;;) {
    int key = 0;
    bool extended = false;  // an automatic choice is a letter, whatever was read before
    if (automatic) {
      key = 'A' + n;
    } else {
      key_read(key, true);
      extended = key_extended;
    }
    if (key == KEY_ESC && !extended) {
      menu_item_normal(m, mu.current);
      mu.current = -1;
      break;
    }
    if (extended) {
      if (key == KEY_UP) {
        menu_move(m, mu.current - 1, false);
      } else if (key == KEY_DOWN) {
        menu_move(m, mu.current + 1, true);
      } else if (key == KEY_RIGHT && left_right) {
        return MENU_RIGHT;
      } else if (key == KEY_LEFT && left_right) {
        return MENU_LEFT;
      }
      continue;
    }
    if (key == KEY_ENTER) break;
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    // Items that cannot be chosen carry the mark 1 as their key; Ctrl-A reads
    // as 1 and must not choose them.
    const int* hit = key == CANNOT_CHOOSE ? mu.keys.begin() + mu.count
                                          : std::find(mu.keys.begin(), mu.keys.begin() + mu.count, key);
    if (hit != mu.keys.begin() + mu.count) {
      mu.current = static_cast<int>(hit - mu.keys.begin());
      break;
    }
    // Serves the automatic choice: when letter n matches no choosable item, the next is tried,
    // with A after Z.
    n = n == 25 ? 0 : n + 1;
  }
  // After a hot letter the highlight is still on the old line, and this moves it to the chosen
  // one; after Esc there is none to draw.
  if (mu.current >= 0) menu_move(m, mu.current, true);
  cursor_normal();
  return mu.current;
}

void menu_close(int m) {
  if (!is_open(m)) return;
  window_close_shadowed(menus[m].window);
  menus[m] = Menu{};
}

void menu_mouse_area(int top, int left, std::span<const std::string_view> items) {
  std::size_t longest = 0;
  for (std::string_view item : items) longest = std::max(longest, item.size());
  const int l = static_cast<int>(longest);
  // The mouse counts 8 units per text cell: top 5 with four items gives 48 to 72, screen rows 6 to
  // 9.
  mouse_range_x((left + 1) * 8, (left + l + 2) * 8);
  mouse_range_y((top + 1) * 8, (top + static_cast<int>(items.size())) * 8);
}

void menu_more_arrows(int m, int col, bool more_left, bool more_right) {
  if (!is_open(m)) return;
  constexpr int MORE_ATTR = 0xEE;     // blinking yellow on brown
  constexpr int NO_MORE_ATTR = 0x6F;  // white on brown
  constexpr int LEFT_ARROW = 27, RIGHT_ARROW = 26;
  const int w = menus[m].window;
  window_caption(w, "   More   ", 0);
  const int row = window_get(w)->bottom;
  auto arrow = [row](int at, int ch, bool lit) {
    screen_goto(row, at);
    cell_put(ch, lit ? MORE_ATTR : NO_MORE_ATTR);
  };
  arrow(col, LEFT_ARROW, more_left);
  arrow(col + 7, RIGHT_ARROW, more_right);
}

}  // namespace screen

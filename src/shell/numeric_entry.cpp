#include "shell/numeric_entry.h"

#include <string>

#include "screen/keyboard.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "selection/attributes.h"
#include "shell/calendar.h"
#include "shell/selection.h"

namespace shell {

namespace {

constexpr int KEY_BACKSPACE = 8;

// The arrow codes, as extended keys or as the plain letters 'H', 'M', 'P', 'K'.
int arrow_direction(int key) {
  switch (key) {
    case screen::KEY_UP: return MOVE_UP;
    case screen::KEY_RIGHT: return MOVE_RIGHT;
    case screen::KEY_DOWN: return MOVE_DOWN;
    case screen::KEY_LEFT: return MOVE_LEFT;
    default: return NO_MOVE;
  }
}

}  // namespace

int numeric_field(int w, int row, int col, int width, int& value, int initial, bool calendar_mode) {
  screen::window_goto(w, row, col);
  screen::cell_repeat(' ', selection::ENTRY_ATTR, width);
  screen::string_put(std::to_string(initial), selection::ENTRY_ATTR);
  screen::window_goto(w, row, col);

  std::string digits;
  if (calendar_mode) calendar_move(NO_MOVE);

  for (;;) {
    int key = 0;
    screen::key_read(key, true);
    const bool plain = !screen::key_extended;
    if (plain && key == screen::KEY_ESC) return screen::KEY_ESC;
    if (plain && key == screen::KEY_ENTER) {
      // Without digits the field's own day: in calendar mode the day shown
      // and marked (moved to by the arrows, now or in a rejected entry
      // before), otherwise the start value.
      if (!digits.empty()) {
        value = std::stoi(digits);
      } else {
        value = calendar_mode ? selection.day : initial;
      }
      return 0;
    }
    if (plain && key == KEY_BACKSPACE) {
      if (digits.empty()) continue;
      digits.pop_back();
      int r = 0, c = 0;
      screen::cursor_where(r, c);
      screen::screen_goto(r, c - 1);
      screen::cell_put(' ', selection::ENTRY_ATTR);
      continue;
    }
    if (plain && key >= '0' && key <= '9') {
      if (digits.empty()) screen::cell_repeat(' ', selection::ENTRY_ATTR, width);
      if (static_cast<int>(digits.size()) >= width) {
        screen::alert_sound();
        continue;
      }
      digits.push_back(static_cast<char>(key));
      screen::char_put(key, selection::ENTRY_ATTR);
      continue;
    }
    if (!calendar_mode) continue;
    int direction = arrow_direction(key);
    if (direction == NO_MOVE) continue;
    // The field now shows the day moved to, so that is what Enter takes.
    digits.clear();
    calendar_move(direction);
  }
}

int numeric_prompt(int w, int row, int col, int width, int& value, int min, int max, int initial,
                   bool calendar_mode) {
  if (min == max) {
    value = initial;
    return 1;
  }
  bool rejected = false;
  for (;;) {
    int v = 0;
    int r = numeric_field(w, row, col, width, v, initial, calendar_mode);
    if (rejected) screen::window_reframe(w, 1);
    if (r == 27) return 0;
    const bool valid = calendar_mode
                           ? v >= 1 && v <= month_days[static_cast<std::size_t>(selection.month)]
                           : v >= min && v <= max;
    if (valid) {
      value = v;
      return 1;
    }
    screen::window_caption(w, " Out of Range, Rekey ", 0);
    rejected = true;
  }
}

}  // namespace shell

#include "screen/numeric_entry.h"

#include <string>

#include "screen/keyboard.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace screen {

namespace {

// The arrow codes, as extended keys or as the plain letters 'H', 'M', 'P', 'K'.
int arrow_direction(int key) {
  switch (key) {
    case KEY_UP: return STEP_UP;
    case KEY_RIGHT: return STEP_RIGHT;
    case KEY_DOWN: return STEP_DOWN;
    case KEY_LEFT: return STEP_LEFT;
    default: return NO_STEP;
  }
}

}  // namespace

int numeric_field(const NumberField& field, int& value, int initial) {
  const int attr = field.attr, width = field.width;
  window_goto(field.window, field.row, field.col);
  cell_repeat(' ', attr, width);
  string_put(std::to_string(initial), attr);
  window_goto(field.window, field.row, field.col);

  std::string digits;
  if (field.steps) field.steps->step(NO_STEP);

  for (;;) {
    int key = 0;
    key_read(key, true);
    const bool plain = !key_extended;
    if (plain && key == KEY_ESC) return KEY_ESC;
    if (plain && key == KEY_ENTER) {
      // Without digits the field's own value: the one the arrows stepped to
      // (now or in a rejected entry before), otherwise the start value.
      if (!digits.empty()) {
        value = std::stoi(digits);
      } else {
        value = field.steps ? field.steps->value() : initial;
      }
      return 0;
    }
    if (plain && key == KEY_BACKSPACE) {
      if (digits.empty()) continue;
      digits.pop_back();
      int r = 0, c = 0;
      cursor_where(r, c);
      screen_goto(r, c - 1);
      cell_put(' ', attr);
      continue;
    }
    if (plain && key >= '0' && key <= '9') {
      if (digits.empty()) cell_repeat(' ', attr, width);
      if (static_cast<int>(digits.size()) >= width) {
        alert_sound();
        continue;
      }
      digits.push_back(static_cast<char>(key));
      char_put(key, attr);
      continue;
    }
    if (!field.steps) continue;
    const int direction = arrow_direction(key);
    if (direction == NO_STEP) continue;
    // The field now shows the value stepped to, so that is what Enter takes.
    digits.clear();
    field.steps->step(direction);
  }
}

int numeric_prompt(const NumberField& field, int& value, int min, int max, int initial) {
  if (min == max) {
    value = initial;
    return 1;
  }
  bool rejected = false;
  for (;;) {
    int v = 0;
    const int r = numeric_field(field, v, initial);
    if (rejected) window_reframe(field.window, 1);
    if (r == KEY_ESC) return 0;
    const bool valid = field.steps ? field.steps->in_range(v) : v >= min && v <= max;
    if (valid) {
      value = v;
      return 1;
    }
    window_caption(field.window, " Out of Range, Rekey ", 0);
    rejected = true;
  }
}

}  // namespace screen

#include "screen/keyboard.h"

#include "platform/pc.h"
#include "screen/state_reset.h"

namespace screen {

MouseEvent mouse_event;
bool key_extended = false;

namespace detail {
void keyboard_state_reset() {
  mouse_event.mask = 0;
  mouse_event.buttons = mouse_event.x = mouse_event.y = 0;
  key_extended = false;
}
}  // namespace detail

int mouse_arrow(int& sx, int& sy) {
  if (mouse_event.mask != MOUSE_MOVED) return 0;
  const MouseMotion m = mouse_motion();
  sx += m.dx;
  sy += m.dy;
  int key = 0;
  if (sx < -30) {
    key = KEY_LEFT;
  } else if (sx > 30) {
    key = KEY_RIGHT;
  } else if (sy < -30) {
    key = KEY_UP;
  } else if (sy > 30) {
    key = KEY_DOWN;
  }
  key_extended = key != 0;
  return key;
}

int key_read(int& key, bool use_mouse, std::string* paste) {
  key = 0;
  int sx = 0, sy = 0;
  for (;;) {
    if (use_mouse) key = mouse_arrow(sx, sy);
    const std::uint16_t mask = mouse_event.mask;
    if (mask == MOUSE_LEFT_UP) {
      key = KEY_ENTER;
      key_extended = false;
    } else if (mask == MOUSE_RIGHT_UP) {
      key = KEY_ESC;
      key_extended = false;
    }
    mouse_event.mask = 0;
    // The mouse gave a key: a key typed meanwhile stays queued for the next call.
    if (key != 0) return key;
    if (paste) {
      if (auto text = platform::paste_take()) {
        *paste = std::move(*text);
        key_extended = false;
        return key = KEY_PASTE;
      }
    }
    // Polling the keyboard also hands the next queued mouse event to the
    // driver; such an event is taken first, so input keeps its order.
    const bool waiting = platform::key_available();
    if (mouse_event.mask != 0) continue;
    if (waiting) {
      const int c = platform::key_get();
      key_extended = c == 0;
      key = c == 0 ? platform::key_get() : c;
      return key;
    }
    // Nothing came: block until something does. Ctrl-Break means nothing on
    // the text screens; left pending it would end every wait at once.
    platform::break_clear();
    platform::wait_for_input();
  }
}

bool mouse_setup(std::uint16_t mask) {
  const bool present = platform::mouse_reset();
  if (present) {
    mouse_event.mask = 0;
    platform::mouse_set_handler(mask, mask ? &mouse_on_event : nullptr);
  }
  mouse_ratio(48, 48);
  return present;
}

void mouse_on_event(std::uint16_t mask, std::uint16_t buttons, std::uint16_t x, std::uint16_t y) {
  mouse_event.buttons = buttons;
  mouse_event.x = x;
  mouse_event.y = y;
  mouse_event.mask = mask;
}

MouseMotion mouse_motion() {
  MouseMotion m;
  platform::mouse_read_motion(m.dx, m.dy);
  return m;
}

void mouse_range_x(int min, int max) { platform::mouse_set_range_x(min, max); }
void mouse_range_y(int min, int max) { platform::mouse_set_range_y(min, max); }
void mouse_ratio(int h, int v) { platform::mouse_set_ratio(h, v); }

void alert_sound() { platform::speaker_tone(alert_tone.frequency, alert_tone.duration_ms); }

}  // namespace screen

// The keyboard, the mouse driver's event record and motion counters, and the
// speaker's rejection signal.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace screen {

// The keys the toolkit itself reacts to: the arrows' scan codes (extended
// keys), and Enter, Esc and Backspace.
constexpr int KEY_UP = 72;
constexpr int KEY_DOWN = 80;
constexpr int KEY_LEFT = 75;
constexpr int KEY_RIGHT = 77;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int KEY_BACKSPACE = 8;

// Mouse driver condition bits.
constexpr std::uint16_t MOUSE_MOVED = 1;
constexpr std::uint16_t MOUSE_LEFT_UP = 4;
constexpr std::uint16_t MOUSE_RIGHT_UP = 16;
constexpr std::uint16_t MOUSE_MIDDLE_UP = 64;

// The last mouse event, written by the driver's callback. Readers look only at
// mask and set it back to 0 after reading; x and y are in virtual pixels (8 per cell).
struct MouseEvent {
  std::atomic<std::uint16_t> mask{0};
  std::uint16_t buttons = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};
extern MouseEvent mouse_event;

// True when the last key_read returned the scan code of an extended key.
extern bool key_extended;

// Waits (without using the CPU) for one input: a character, or with
// key_extended a scan code. Left button release reads as Enter, right as Esc;
// with use_mouse, movement of more than 30 mickeys reads as an arrow key.
// Given somewhere to put it, a paste is one input too: its text goes there
// and the key is KEY_PASTE; without, pastes are dropped.
constexpr int KEY_PASTE = 0x100;  // no byte of the key stream
int key_read(int& key, bool use_mouse, std::string* paste = nullptr);
// Movement since the last mouse event as an arrow key, or 0; sx, sy sum the motion.
int mouse_arrow(int& sx, int& sy);

// Resets the driver; with one present installs mouse_on_event for mask (0
// removes it). The mickey ratio becomes 48/48 either way. True with a mouse.
bool mouse_setup(std::uint16_t mask);
// The driver's callback: stores the event into mouse_event, nothing else.
void mouse_on_event(std::uint16_t mask, std::uint16_t buttons, std::uint16_t x, std::uint16_t y);

// Mickeys moved since the previous call, right and down positive.
struct MouseMotion {
  int dx = 0, dy = 0;
};
MouseMotion mouse_motion();
// Pointer limits in virtual pixels.
void mouse_range_x(int min, int max);
void mouse_range_y(int min, int max);
// Mickeys per 8 pixels (the driver starts at 8 horizontal, 16 vertical).
void mouse_ratio(int h, int v);

// The rejection signal of input fields.
struct AlertTone {
  int frequency, duration_ms;
};
constexpr AlertTone alert_tone{33000, 100};
void alert_sound();

}  // namespace screen

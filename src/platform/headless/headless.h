// The in-memory PC of the tests: input is scripted, the screen is read back
// from video memory, time only counts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc.h"

namespace platform::headless {

class HeadlessFrontEnd : public FrontEnd {
 public:
  void present() override { ++presents; }
  void poll(int timeout_ms) override;
  void beep(int frequency, int duration_ms) override { beeps.push_back({frequency, duration_ms}); }
  bool has_mouse() const override { return mouse_present; }
  int video_mode() const override { return mono ? 7 : 3; }
  void sleep_ms(int ms) override { slept_ms += ms; }

  struct Beep {
    int frequency, duration_ms;
  };
  bool mono = false;
  bool mouse_present = true;
  int presents = 0;
  long slept_ms = 0;
  std::vector<Beep> beeps;
  // Called when the program blocks for input and nothing is queued; it may
  // queue more. With nothing queued afterwards the wait throws ScriptExhausted.
  std::function<void()> on_wait;
};

// The machine's built-in front end (the one in use unless another is set).
HeadlessFrontEnd& machine();

// Resets the PC and the headless front end's settings and records.
void reset();

// Scripted input.
void type(std::string_view text);  // plain characters, one key each
void key(int byte);                // one plain key (13 Enter, 27 Esc, 8 Backspace)
void paste(std::string_view text);  // one paste, as the terminal's bracketed paste
void ext(int scan_code);           // an extended key: 0 then the scan code
// Mouse reports at a text cell (virtual pixels = cell * 8).
void mouse_move_to(int row, int col);
void mouse_release(int button, int row, int col);  // button 0 left, 1 right, 2 middle

// Reading the screen back.
std::uint8_t char_at(int row, int col);
std::uint8_t attr_at(int row, int col);
std::string row_text(int row, int col = 0, int count = TEXT_COLS);  // raw code page 437
std::string screen_text();  // all 25 rows joined by '\n'

}  // namespace platform::headless

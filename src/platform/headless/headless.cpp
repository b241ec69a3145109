/*
 * Feeds scripted keys, pastes and mouse reports into the machine's input queue and reads the
 * screen back from its video memory. One front end, created on first use, serves the whole
 * process, so its settings and records carry over between tests until reset() is called.
 */
#include "platform/headless/headless.h"

namespace platform::headless {

void HeadlessFrontEnd::poll(int timeout_ms) {
  // The helpers below queue their input directly, so a poll that may not block has nothing to
  // fetch.
  if (timeout_ms != -1) return;
  // A blocking wait with nothing queued: the test may supply more, else fail.
  if (on_wait) on_wait();
  if (!input_queued()) throw ScriptExhausted();
}

HeadlessFrontEnd& machine() {
  static HeadlessFrontEnd front;
  return front;
}

void reset() {
  HeadlessFrontEnd& f = machine();
  f.mono = false;
  f.mouse_present = true;
  f.presents = 0;
  f.slept_ms = 0;
  f.beeps.clear();
  f.on_wait = nullptr;
  reset_machine();
}

void type(std::string_view text) {
  for (char c : text) push_key(static_cast<std::uint8_t>(c));
}

void key(int byte) { push_key(static_cast<std::uint8_t>(byte)); }

void paste(std::string_view text) { push_paste(std::string(text)); }

void ext(int scan_code) { push_key_extended(static_cast<std::uint8_t>(scan_code)); }

void mouse_move_to(int row, int col) { push_mouse(1, 0, col * 8, row * 8); }

void mouse_release(int button, int row, int col) {
  static const std::uint16_t masks[3] = {4, 16, 64};
  // A button outside 0..2 counts as the left one. Row 2, column 10 is reported as x = 80, y = 16.
  push_mouse(masks[button < 0 || button > 2 ? 0 : button], 0, col * 8, row * 8);
}

std::uint8_t char_at(int row, int col) { return video_memory()[row * 160 + col * 2]; }

std::uint8_t attr_at(int row, int col) { return video_memory()[row * 160 + col * 2 + 1]; }

std::string row_text(int row, int col, int count) {
  std::string s;
  for (int c = col; c < col + count && c < TEXT_COLS; ++c) s.push_back(static_cast<char>(char_at(row, c)));
  return s;
}

std::string screen_text() {
  std::string s;
  for (int r = 0; r < TEXT_ROWS; ++r) {
    if (r) s.push_back('\n');
    s += row_text(r);
  }
  return s;
}

}  // namespace platform::headless

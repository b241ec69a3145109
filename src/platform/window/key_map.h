// The window's one key table: SDL key presses as the DOS key stream.
// Printable characters come from SDL's text input (so the user's keyboard
// layout holds); this table gives what has no text of its own: the editing
// and function keys, Enter, Esc, Tab and Backspace, the keypad without Num
// Lock, Ctrl and Alt with letters, and the keys that are a Ctrl-Break.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::window {

struct KeyAction {
  enum class Kind {
    None,              // not the table's: any text the key types is the key
    Bytes,             // one byte, or 0 and a scan code
    Break,             // Ctrl-Break: Ctrl-C, Pause/Break
    ToggleFullScreen,  // Alt-Enter: the window's own, not the program's
  } kind = Kind::None;
  std::uint8_t bytes[2] = {0, 0};
  int count = 0;
};

KeyAction map_key(SDL_Keycode sym, std::uint16_t mod);

}  // namespace platform::window

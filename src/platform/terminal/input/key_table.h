// The terminal input parser's one key table: the keys terminals send as
// escape sequences (xterm and its kin, tmux and screen, rxvt, the Linux
// console, VT100 keypads), and how a key with its modifiers becomes the
// PC's key codes.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/terminal/input/input_event.h"

namespace platform::terminal {

// Modifier bits as terminals number them (their parameter less one).
constexpr int MOD_SHIFT = 1, MOD_ALT = 2, MOD_CTRL = 4, MOD_META = 8;

// A key of the terminal's keyboard that is not a character.
struct TerminalKey {
  enum class Kind { Edit, Function, Enter, Tab, Backspace, Escape, Space, Char } kind = Kind::Char;
  // Edit: a pc_keys::EditKey; Function: its number 1-12; Char: a keypad
  // character.
  int value = 0;
  int implied_mods = 0;  // Shift for the shifted function keys of rxvt and the console
};

// The key a control sequence (introducer '[') or SS3 sequence ('O') names:
// by its final byte, and for '~' by its first number.
std::optional<TerminalKey> sequence_key(char introducer, char final, int first_number);
// The Linux console's F1-F5: ESC [ [ and a letter A-E.
std::optional<TerminalKey> console_function_key(char letter);
// The key a C0 control byte or DEL stands for (Enter, Tab, Backspace, Esc,
// Space), where it is one.
std::optional<TerminalKey> control_key(std::uint8_t byte);

// The PC's codes for a key or a character with modifiers; nothing (count 0)
// where the PC keyboard has no such key.
InputEvent pc_key(const TerminalKey& key, int mods);
InputEvent pc_character(char32_t character, int mods);

}  // namespace platform::terminal

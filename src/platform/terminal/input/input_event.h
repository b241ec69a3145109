// What the input parser makes of the bytes a terminal sends: the PC's key
// codes (a character, or 0 and a scan code), mouse driver events in virtual
// pixels (8 per cell), Ctrl-C as a Ctrl-Break, a paste as one text, and the
// terminal's answers to our questions, taken apart but not yet understood.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform::terminal {

// A control sequence or control string that is no key: what the terminal
// answered (or sent unasked). Its meaning is the probe's business.
struct TerminalAnswer {
  // '[' a control sequence (CSI), 'P' a device control string, ']' an
  // operating system command, '_' an application program command.
  char introducer = '[';
  // CSI only: the private marker ('<' to '?', or 0), up to two intermediate
  // bytes (0x20 to 0x2F), the final byte, and the first numbers. A number
  // left empty is -1; an overlong one stops at the largest int.
  char marker = 0;
  std::array<char, 2> intermediates{};
  char final = 0;
  static constexpr int MAX_NUMBERS = 16;
  int count = 0;  // numbers given (at most MAX_NUMBERS are kept)
  std::array<int, MAX_NUMBERS> numbers{};
  // Strings only: their text (bounded; a longer string is no answer).
  std::string text;

  int number(int i, int if_empty = -1) const {
    return i < count && numbers[static_cast<std::size_t>(i)] >= 0 ? numbers[static_cast<std::size_t>(i)] : if_empty;
  }
  bool operator==(const TerminalAnswer&) const = default;
};

struct InputEvent {
  enum class Kind { Key, Mouse, Break, Paste, Answer } kind = Kind::Key;
  // Key: the DOS key stream bytes: one character, or 0 then the scan code.
  std::uint8_t bytes[2] = {0, 0};
  int count = 0;
  // Mouse: driver condition mask (1 moved, 2/4 left down/up, 8/16 right,
  // 32/64 middle), button state (1 left, 2 right, 4 middle), virtual pixels.
  std::uint16_t mask = 0, buttons = 0;
  int x = 0, y = 0;
  // Paste: the text in code page 437, line breaks and tabs as spaces.
  std::string text;
  TerminalAnswer answer;  // Answer

  bool operator==(const InputEvent&) const = default;
};

inline InputEvent key_event(std::uint8_t byte) {
  InputEvent e;
  e.bytes[0] = byte;
  e.count = 1;
  return e;
}

inline InputEvent extended_key_event(std::uint8_t scan_code) {
  InputEvent e;
  e.bytes[1] = scan_code;
  e.count = 2;
  return e;
}

}  // namespace platform::terminal

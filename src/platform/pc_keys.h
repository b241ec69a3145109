// The PC keyboard's codes as DOS hands them over, for every front end's key
// table: an extended key arrives as 0 and then one of these scan codes.
#pragma once

#include <array>
#include <cstdint>

namespace platform::pc_keys {

// The editing keys of the PC keyboard and their scan codes plain, with Ctrl
// and with Alt.
enum class EditKey { Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete };
struct EditScanCodes {
  std::uint8_t plain, ctrl, alt;
};
constexpr EditScanCodes edit_scan_codes(EditKey key) {
  constexpr std::array<EditScanCodes, 10> CODES = {{
      {72, 141, 152},  // Up
      {80, 145, 160},  // Down
      {75, 115, 155},  // Left
      {77, 116, 157},  // Right
      {71, 119, 151},  // Home
      {79, 117, 159},  // End
      {73, 132, 153},  // PageUp
      {81, 118, 161},  // PageDown
      {82, 146, 162},  // Insert
      {83, 147, 163},  // Delete
  }};
  return CODES[static_cast<std::size_t>(key)];
}

// Alt with a letter gives the scan code of the letter's key; with a digit
// (1-9, 0), '-' or '=' 120 to 131.
constexpr std::uint8_t alt_letter(char letter) {
  constexpr std::array<std::uint8_t, 26> CODES = {
      30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a..m
      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n..z
  };
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  return letter >= 'a' && letter <= 'z' ? CODES[static_cast<std::size_t>(letter - 'a')] : 0;
}
constexpr std::uint8_t alt_digit_row(char c) {
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + c - '1');
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return 0;
}

// F1-F12, plain, with Shift, Ctrl or Alt (the first of these that is held).
enum class Modifier { None, Shift, Ctrl, Alt };
constexpr std::uint8_t function_key(int number, Modifier mod) {
  if (number < 1 || number > 12) return 0;
  constexpr std::array<std::uint8_t, 4> F1 = {59, 84, 94, 104};
  constexpr std::array<std::uint8_t, 4> F11 = {133, 135, 137, 139};
  const auto kind = static_cast<std::size_t>(mod);
  return static_cast<std::uint8_t>(number <= 10 ? F1[kind] + number - 1 : F11[kind] + number - 11);
}

// Shift-Tab, Alt-Backspace, Alt-Enter.
constexpr std::uint8_t SHIFT_TAB = 15;
constexpr std::uint8_t ALT_BACKSPACE = 14;
constexpr std::uint8_t ALT_ENTER = 28;

}  // namespace platform::pc_keys

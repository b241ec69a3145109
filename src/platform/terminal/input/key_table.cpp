#include "platform/terminal/input/key_table.h"

#include <array>
#include <string_view>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace platform::terminal {
namespace {

using pc_keys::EditKey;
using Kind = TerminalKey::Kind;

constexpr TerminalKey edit(EditKey k) { return {Kind::Edit, static_cast<int>(k)}; }
constexpr TerminalKey function(int n, int mods = 0) { return {Kind::Function, n, mods}; }
constexpr TerminalKey keypad(char c) { return {Kind::Char, c}; }

// By final byte: CSI and SS3 alike, with the modifiers in the second number.
struct FinalKey {
  char final;
  TerminalKey key;
};
constexpr std::array<FinalKey, 11> BY_FINAL = {{
    {'A', edit(EditKey::Up)},    {'B', edit(EditKey::Down)}, {'C', edit(EditKey::Right)},
    {'D', edit(EditKey::Left)},  {'H', edit(EditKey::Home)}, {'F', edit(EditKey::End)},
    {'P', function(1)},          {'Q', function(2)},         {'R', function(3)},
    {'S', function(4)},          {'Z', {Kind::Tab, 0, MOD_SHIFT}},
}};

// SS3 only: the keypad in application mode, taken as what its keys type.
struct KeypadKey {
  char final;
  TerminalKey key;
};
constexpr std::array<KeypadKey, 17> KEYPAD = {{
    {'M', {Kind::Enter}}, {'j', keypad('*')}, {'k', keypad('+')}, {'l', keypad(',')}, {'m', keypad('-')},
    {'n', keypad('.')},   {'o', keypad('/')}, {'p', keypad('0')}, {'q', keypad('1')}, {'r', keypad('2')},
    {'s', keypad('3')},   {'t', keypad('4')}, {'u', keypad('5')}, {'v', keypad('6')}, {'w', keypad('7')},
    {'x', keypad('8')},   {'y', keypad('9')},
}};

// CSI number ~: the editing keys as xterm, tmux (1 and 4 for Home and End),
// rxvt (7 and 8) send them, the function keys, and rxvt's and the console's
// shifted F3-F10 (25 to 34; their shifted F1 and F2 are F11 and F12).
struct TildeKey {
  int number;
  TerminalKey key;
};
constexpr std::array<TildeKey, 28> BY_NUMBER = {{
    {1, edit(EditKey::Home)},   {2, edit(EditKey::Insert)},  {3, edit(EditKey::Delete)},
    {4, edit(EditKey::End)},    {5, edit(EditKey::PageUp)},  {6, edit(EditKey::PageDown)},
    {7, edit(EditKey::Home)},   {8, edit(EditKey::End)},     {11, function(1)},
    {12, function(2)},          {13, function(3)},           {14, function(4)},
    {15, function(5)},          {17, function(6)},           {18, function(7)},
    {19, function(8)},          {20, function(9)},           {21, function(10)},
    {23, function(11)},         {24, function(12)},          {25, function(3, MOD_SHIFT)},
    {26, function(4, MOD_SHIFT)}, {28, function(5, MOD_SHIFT)}, {29, function(6, MOD_SHIFT)},
    {31, function(7, MOD_SHIFT)}, {32, function(8, MOD_SHIFT)}, {33, function(9, MOD_SHIFT)},
    {34, function(10, MOD_SHIFT)},
}};

// A terminal sends Alt with a shifted key as Esc and the character it
// types; the PC's Alt keys ignore Shift. The shifted characters of the
// digit row, as a US keyboard types them, name their keys.
char unshifted(char c) {
  constexpr std::string_view SHIFTED = "!@#$%^&*()_+", PLAIN = "1234567890-=";
  const std::size_t at = SHIFTED.find(c);
  return at == std::string_view::npos ? c : PLAIN[at];
}

// rxvt's modified keys: '^' for '~' with Ctrl, '@' with Ctrl and Shift;
// its arrows, lower-case, with Shift (CSI) or Ctrl (SS3).
constexpr std::array<FinalKey, 4> RXVT_ARROWS = {{
    {'a', edit(EditKey::Up)}, {'b', edit(EditKey::Down)}, {'c', edit(EditKey::Right)}, {'d', edit(EditKey::Left)},
}};

}  // namespace

std::optional<TerminalKey> sequence_key(char introducer, char final, int first_number) {
  if (final == '~' || final == '^' || final == '@') {
    if (introducer != '[') return std::nullopt;
    for (const TildeKey& k : BY_NUMBER) {
      if (k.number != first_number) continue;
      TerminalKey key = k.key;
      key.implied_mods |= final == '^' ? MOD_CTRL : final == '@' ? MOD_CTRL | MOD_SHIFT : 0;
      return key;
    }
    return std::nullopt;
  }
  for (const FinalKey& k : BY_FINAL) {
    if (k.final == final) return k.key;
  }
  for (FinalKey k : RXVT_ARROWS) {
    if (k.final != final) continue;
    k.key.implied_mods = introducer == 'O' ? MOD_CTRL : MOD_SHIFT;
    return k.key;
  }
  if (introducer == 'O') {
    for (const KeypadKey& k : KEYPAD) {
      if (k.final == final) return k.key;
    }
  }
  return std::nullopt;
}

std::optional<TerminalKey> console_function_key(char letter) {
  if (letter >= 'A' && letter <= 'E') return function(letter - 'A' + 1);
  return std::nullopt;
}

std::optional<TerminalKey> control_key(std::uint8_t byte) {
  switch (byte) {
    case '\r': return TerminalKey{Kind::Enter};
    case '\t': return TerminalKey{Kind::Tab};
    case 0x08:
    case 0x7f: return TerminalKey{Kind::Backspace};
    case 0x1b: return TerminalKey{Kind::Escape};
    case ' ': return TerminalKey{Kind::Space};
    default: return std::nullopt;
  }
}

InputEvent pc_key(const TerminalKey& key, int mods) {
  mods |= key.implied_mods;
  const bool shift = mods & MOD_SHIFT, alt = mods & (MOD_ALT | MOD_META), ctrl = mods & MOD_CTRL;
  switch (key.kind) {
    case Kind::Edit: {
      const pc_keys::EditScanCodes codes = pc_keys::edit_scan_codes(static_cast<EditKey>(key.value));
      return extended_key_event(alt ? codes.alt : ctrl ? codes.ctrl : codes.plain);
    }
    case Kind::Function: {
      using pc_keys::Modifier;
      const std::uint8_t scan = pc_keys::function_key(key.value, alt     ? Modifier::Alt
                                                                 : ctrl  ? Modifier::Ctrl
                                                                 : shift ? Modifier::Shift
                                                                         : Modifier::None);
      return scan ? extended_key_event(scan) : InputEvent{};
    }
    case Kind::Enter:
      return alt ? extended_key_event(pc_keys::ALT_ENTER) : key_event(ctrl ? 10 : 13);
    case Kind::Tab:
      return shift ? extended_key_event(pc_keys::SHIFT_TAB) : key_event(9);
    case Kind::Backspace:
      return alt ? extended_key_event(pc_keys::ALT_BACKSPACE) : key_event(ctrl ? 127 : 8);
    case Kind::Escape:
      return key_event(27);
    case Kind::Space:
      return key_event(32);
    case Kind::Char:
      return key_event(static_cast<std::uint8_t>(key.value));
  }
  return {};
}

InputEvent pc_character(char32_t c, int mods) {
  const bool alt = mods & (MOD_ALT | MOD_META), ctrl = mods & MOD_CTRL;
  if (ctrl && !alt) {
    if (c == 'c' || c == 'C') {
      InputEvent e;
      e.kind = InputEvent::Kind::Break;
      return e;
    }
    // A line feed: what tmux sends for the keypad's Enter key. A terminal
    // sends Ctrl-Enter as a plain Enter or as its own sequence.
    if (c == 'j' || c == 'J') return key_event(13);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return key_event(static_cast<std::uint8_t>(c & 0x1F));
    if (c >= '[' && c <= '_') return key_event(static_cast<std::uint8_t>(c - 0x40));
    return {};
  }
  if (alt && !ctrl) {
    if (c > 0 && c < 0x80) {
      const char ch = unshifted(static_cast<char>(c));
      const std::uint8_t scan = pc_keys::alt_letter(ch) ? pc_keys::alt_letter(ch) : pc_keys::alt_digit_row(ch);
      if (scan) return extended_key_event(scan);
    }
    return {};
  }
  if (ctrl) return {};
  const int code = unicode_to_cp437(c);
  return code > 0 ? key_event(static_cast<std::uint8_t>(code)) : InputEvent{};
}

}  // namespace platform::terminal

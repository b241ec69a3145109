#include "platform/window/key_map.h"

#include <array>

#include "platform/pc_keys.h"

namespace platform::window {
namespace {

using pc_keys::EditKey;

KeyAction byte(std::uint8_t b) { return {KeyAction::Kind::Bytes, {b, 0}, 1}; }
KeyAction extended(std::uint8_t scan_code) { return {KeyAction::Kind::Bytes, {0, scan_code}, 2}; }
KeyAction of_kind(KeyAction::Kind kind) { return {kind, {0, 0}, 0}; }

// The editing keys, and the keypad's keys that are editing keys while Num
// Lock is off (with it on they type their digits).
struct EditKeyCode {
  SDL_Keycode sym;
  EditKey key;
  bool keypad;
};
constexpr std::array<EditKeyCode, 20> EDIT_KEYS = {{
    {SDLK_UP, EditKey::Up, false},          {SDLK_DOWN, EditKey::Down, false},
    {SDLK_LEFT, EditKey::Left, false},      {SDLK_RIGHT, EditKey::Right, false},
    {SDLK_HOME, EditKey::Home, false},      {SDLK_END, EditKey::End, false},
    {SDLK_PAGEUP, EditKey::PageUp, false},  {SDLK_PAGEDOWN, EditKey::PageDown, false},
    {SDLK_INSERT, EditKey::Insert, false},  {SDLK_DELETE, EditKey::Delete, false},
    {SDLK_KP_8, EditKey::Up, true},         {SDLK_KP_2, EditKey::Down, true},
    {SDLK_KP_4, EditKey::Left, true},       {SDLK_KP_6, EditKey::Right, true},
    {SDLK_KP_7, EditKey::Home, true},       {SDLK_KP_1, EditKey::End, true},
    {SDLK_KP_9, EditKey::PageUp, true},     {SDLK_KP_3, EditKey::PageDown, true},
    {SDLK_KP_0, EditKey::Insert, true},     {SDLK_KP_PERIOD, EditKey::Delete, true},
}};

int function_number(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<int>(sym - SDLK_F1) + 1;
  return 0;
}

}  // namespace

KeyAction map_key(SDL_Keycode sym, std::uint16_t mod) {
  const bool shift = mod & KMOD_SHIFT, ctrl = mod & KMOD_CTRL;
  // The right Alt is AltGr on many layouts, which types characters: only the
  // left one makes Alt keys.
  const bool alt = mod & KMOD_LALT;
  const bool num_lock = mod & KMOD_NUM;

  if (sym == SDLK_PAUSE || (ctrl && !alt && sym == SDLK_c)) return of_kind(KeyAction::Kind::Break);

  for (const EditKeyCode& k : EDIT_KEYS) {
    if (k.sym != sym) continue;
    if (k.keypad && num_lock) return {};  // its digit comes as text
    const pc_keys::EditScanCodes codes = pc_keys::edit_scan_codes(k.key);
    return extended(alt ? codes.alt : ctrl ? codes.ctrl : codes.plain);
  }
  if (const int f = function_number(sym)) {
    using pc_keys::Modifier;
    return extended(pc_keys::function_key(f, alt    ? Modifier::Alt
                                             : ctrl  ? Modifier::Ctrl
                                             : shift ? Modifier::Shift
                                                     : Modifier::None));
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) return of_kind(KeyAction::Kind::ToggleFullScreen);
      return byte(ctrl ? 10 : 13);
    case SDLK_ESCAPE:
      return byte(27);
    case SDLK_BACKSPACE:
      return alt ? extended(pc_keys::ALT_BACKSPACE) : byte(ctrl ? 127 : 8);
    case SDLK_TAB:
      return shift ? extended(pc_keys::SHIFT_TAB) : byte(9);
    default:
      break;
  }
  // Letters and digits with Alt, letters with Ctrl; SDL names a key by what
  // it types unshifted in the user's layout.
  if (sym > 0 && sym < 0x80) {
    const char c = static_cast<char>(sym);
    if (alt && !ctrl) {
      const std::uint8_t scan = pc_keys::alt_letter(c) ? pc_keys::alt_letter(c) : pc_keys::alt_digit_row(c);
      return scan ? extended(scan) : KeyAction{};
    }
    if (ctrl && !alt && c >= 'a' && c <= 'z') return byte(static_cast<std::uint8_t>(c - 'a' + 1));
  }
  return {};
}

}  // namespace platform::window

// The window's key table: every key the program uses reaches it as the DOS
// code, whatever else is held.
#include "platform/window/key_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::window::KeyAction;
using platform::window::map_key;

// Reduces an action to its plain byte list, so a whole key code can be compared in one step. An
// action of any other kind gives an empty list; since no row in the table below expects one, a key
// that wrongly maps to None or Break fails there.
std::vector<int> bytes_of(SDL_Keycode sym, std::uint16_t mod) {
  const KeyAction a = map_key(sym, mod);
  if (a.kind != KeyAction::Kind::Bytes) return {};
  // The count ends the range, not a zero byte: extended keys begin with 0, as in {0, 72} for Up.
  return std::vector<int>(a.bytes, a.bytes + a.count);
}

struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  std::uint16_t mod;
  // Either one character code, as {1} for Ctrl-A, or a 0 followed by the key's extended code, as
  // {0, 59} for F1.
  std::vector<int> dos;
};

// Besides the codes, the rows fix that Num Lock and Caps Lock don't disturb Enter, Down or Right,
// and that either Ctrl key counts. Several series have breaks that a simple offset would miss: F1
// to F10 run from 59 to 68 but F11 is 133, and Alt-0 (129) comes after Alt-9, not before Alt-1
// (120).
TEST(WindowKeyMap, KeysGiveTheirDosCodes) {
  const std::vector<KeyCase> cases = {
      {"Enter", SDLK_RETURN, KMOD_NONE, {13}},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, {13}},
      {"Ctrl-Enter", SDLK_RETURN, KMOD_LCTRL, {10}},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, {27}},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {8}},
      {"Ctrl-Backspace", SDLK_BACKSPACE, KMOD_RCTRL, {127}},
      {"Alt-Backspace", SDLK_BACKSPACE, KMOD_LALT, {0, 14}},
      {"Tab", SDLK_TAB, KMOD_NONE, {9}},
      {"Shift-Tab", SDLK_TAB, KMOD_LSHIFT, {0, 15}},
      {"Up", SDLK_UP, KMOD_NONE, {0, 72}},
      {"Down", SDLK_DOWN, KMOD_NUM, {0, 80}},
      {"Left", SDLK_LEFT, KMOD_NONE, {0, 75}},
      {"Right", SDLK_RIGHT, KMOD_CAPS, {0, 77}},
      {"Home", SDLK_HOME, KMOD_NONE, {0, 71}},
      {"End", SDLK_END, KMOD_NONE, {0, 79}},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, {0, 73}},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, {0, 81}},
      {"Ins", SDLK_INSERT, KMOD_NONE, {0, 82}},
      {"Del", SDLK_DELETE, KMOD_NONE, {0, 83}},
      {"Ctrl-Left", SDLK_LEFT, KMOD_LCTRL, {0, 115}},
      {"Ctrl-Right", SDLK_RIGHT, KMOD_RCTRL, {0, 116}},
      {"Ctrl-Home", SDLK_HOME, KMOD_LCTRL, {0, 119}},
      {"Ctrl-End", SDLK_END, KMOD_LCTRL, {0, 117}},
      {"Ctrl-PgUp", SDLK_PAGEUP, KMOD_LCTRL, {0, 132}},
      {"Ctrl-PgDn", SDLK_PAGEDOWN, KMOD_LCTRL, {0, 118}},
      {"Alt-Up", SDLK_UP, KMOD_LALT, {0, 152}},
      // The keypad without Num Lock is the editing keys, with Ctrl too.
      {"keypad 8", SDLK_KP_8, KMOD_NONE, {0, 72}},
      {"keypad 2", SDLK_KP_2, KMOD_NONE, {0, 80}},
      {"keypad 4", SDLK_KP_4, KMOD_NONE, {0, 75}},
      {"keypad 6", SDLK_KP_6, KMOD_NONE, {0, 77}},
      {"keypad 7", SDLK_KP_7, KMOD_NONE, {0, 71}},
      {"keypad 1", SDLK_KP_1, KMOD_NONE, {0, 79}},
      {"keypad 9", SDLK_KP_9, KMOD_NONE, {0, 73}},
      {"keypad 3", SDLK_KP_3, KMOD_NONE, {0, 81}},
      {"keypad 0", SDLK_KP_0, KMOD_NONE, {0, 82}},
      {"keypad .", SDLK_KP_PERIOD, KMOD_NONE, {0, 83}},
      {"Ctrl keypad 4", SDLK_KP_4, KMOD_LCTRL, {0, 115}},
      {"F1", SDLK_F1, KMOD_NONE, {0, 59}},
      {"F10", SDLK_F10, KMOD_NONE, {0, 68}},
      {"F11", SDLK_F11, KMOD_NONE, {0, 133}},
      {"F12", SDLK_F12, KMOD_NONE, {0, 134}},
      {"Shift-F1", SDLK_F1, KMOD_RSHIFT, {0, 84}},
      {"Ctrl-F1", SDLK_F1, KMOD_LCTRL, {0, 94}},
      {"Alt-F1", SDLK_F1, KMOD_LALT, {0, 104}},
      {"Alt-F12", SDLK_F12, KMOD_LALT, {0, 140}},
      {"Alt-A", SDLK_a, KMOD_LALT, {0, 30}},
      {"Alt-Q", SDLK_q, KMOD_LALT, {0, 16}},
      {"Alt-Z", SDLK_z, KMOD_LALT | KMOD_LSHIFT, {0, 44}},
      {"Alt-1", SDLK_1, KMOD_LALT, {0, 120}},
      {"Alt-0", SDLK_0, KMOD_LALT, {0, 129}},
      {"Ctrl-A", SDLK_a, KMOD_LCTRL, {1}},
      {"Ctrl-Z", SDLK_z, KMOD_RCTRL, {26}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(bytes_of(c.sym, c.mod), c.dos) << c.name;
}

// None matters here because the character arrives separately as text; bytes from the key as well
// would enter it twice. The same keys do give bytes in the table above under other modifiers:
// keypad 8 without Num Lock is {0, 72}, and Q with the left Alt is {0, 16}. So the mapping has to
// tell KMOD_LALT from KMOD_RALT.
TEST(WindowKeyMap, TextKeysAreLeftToTheTextTheyType) {
  // Letters, digits and the keypad with Num Lock come as SDL's text, in the
  // user's layout; AltGr (the right Alt) types characters, it is no Alt.
  for (const auto& [sym, mod] : std::vector<std::pair<SDL_Keycode, std::uint16_t>>{
           {SDLK_a, KMOD_NONE}, {SDLK_a, KMOD_LSHIFT}, {SDLK_SPACE, KMOD_NONE}, {SDLK_1, KMOD_NONE},
           {SDLK_KP_8, KMOD_NUM}, {SDLK_KP_PERIOD, KMOD_NUM}, {SDLK_q, KMOD_RALT}, {SDLK_LSHIFT, KMOD_LSHIFT}})
    EXPECT_EQ(map_key(sym, mod).kind, KeyAction::Kind::None) << sym << " " << mod;
}

TEST(WindowKeyMap, CtrlCAndPauseAreACtrlBreakAltEnterTheFullScreen) {
  // An exception to the Ctrl-letter rule, by which C would give byte 3 as A gives 1 and Z gives
  // 26.
  EXPECT_EQ(map_key(SDLK_c, KMOD_LCTRL).kind, KeyAction::Kind::Break);
  EXPECT_EQ(map_key(SDLK_PAUSE, KMOD_NONE).kind, KeyAction::Kind::Break);
  EXPECT_EQ(map_key(SDLK_PAUSE, KMOD_LCTRL).kind, KeyAction::Kind::Break);
  // Enter has three results, chosen by the modifier: 13 alone, 10 with Ctrl, and the full screen
  // switch with the left Alt.
  EXPECT_EQ(map_key(SDLK_RETURN, KMOD_LALT).kind, KeyAction::Kind::ToggleFullScreen);
  EXPECT_EQ(map_key(SDLK_c, KMOD_NONE).kind, KeyAction::Kind::None);
}

}  // namespace

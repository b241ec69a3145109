// A one-line text entry field in a window, and a one-line question window
// that waits for one key. Used by the special places editor and the name
// search.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace screen {

constexpr int FIELD_ATTR = 0x4E;  // yellow on red

// Extended keys that end a text field and are handed back to the caller:
// Home, Up, PgUp, End, Down, PgDn, Alt-Q, Alt-E, Alt-H.
constexpr std::array<int, 9> TEXT_FIELD_EXIT_KEYS = {71, 72, 73, 79, 80, 81, 16, 18, 35};

// Edits a field of width cells at inside (row, col) of window w, shown in
// FIELD_ATTR with '.' in its empty cells, starting as initial. The first
// key empties the field when it types or rubs out; Ins toggles insert mode,
// Del deletes, Left/Right move, Alt-X empties, Alt-D brings initial back.
// The text goes into dest (cut to dest's size less the NUL) on Enter
// (result 0), Esc (27) or an exit key (its scan code).
int text_field(int w, int row, int col, int width, std::span<char> dest, std::string_view initial);

// Shows text in a shadowed window across rows 11 to 13, centred, reads one
// key (mouse motion is not turned into arrows) and closes the window.
// Returns the key; screen::key_extended tells a scan code.
int ask_key(std::string_view text);

}  // namespace screen

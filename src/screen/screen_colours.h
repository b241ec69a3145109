// The colours of the program's text screens (PC text attributes: low nibble
// foreground, bits 4-6 background).
#pragma once

namespace screen {

constexpr int SCREEN_ATTR = 0x1E;  // yellow on blue: background, frames, corner labels
constexpr int VALUE_ATTR = 0x1F;   // white on blue: corner values, the information window
constexpr int ENTRY_ATTR = 0x6F;   // white on brown: status texts, number fields

// Menus: black on grey, yellow on brown frame, yellow on red highlight.
constexpr int MENU_NORMAL_ATTR = 0x70;
constexpr int MENU_FRAME_ATTR = 0x6E;
constexpr int MENU_HIGHLIGHT_ATTR = 0x4E;

}  // namespace screen

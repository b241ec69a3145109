// The benchmarks' text screen: the main menu's kind of screen, the blue
// framed background and a framed menu of 12 items, 35 characters wide.
#pragma once

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "screen/menu.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace bench {

// Returns the menu's id.
inline int menu_screen() {
  platform::headless::reset();
  screen::toolkit_reset();
  screen::text_attr(0x1E);
  screen::screen_clear(0x1E);
  screen::box_draw(0, 0, 24, 79, 3);
  screen::menu_colors(0x70, 0x6E, 0x4E);
  std::vector<std::string> items;
  for (int i = 0; i < 12; ++i) {
    std::string text = "Menu entry number " + std::to_string(i);
    text.resize(35, '.');
    items.push_back(text);
  }
  return screen::menu_open(6, 20, "Main Menu", items, 3);
}

}  // namespace bench

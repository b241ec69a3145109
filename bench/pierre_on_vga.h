// The benchmarks' chart: Pierre, 2 January, on a fresh VGA machine with
// graphics entered as the main menu's chart entry does.
#pragma once

#include "bgi/graphics.h"
#include "chart/graphics_mode.h"
#include "platform/pc.h"
#include "shell/selection.h"

namespace bench {

inline void pierre_on_vga() {
  static char place_name[] = "Pierre";
  platform::reset_machine();
  bgi::reset_library();
  platform::set_adapter(platform::Adapter::Vga);
  shell::selection.place_name = place_name;
  shell::selection.latitude = 4422;
  shell::selection.longitude = 10021;
  shell::selection.time_zone = 6;
  shell::selection.month = 0;
  shell::selection.day = 2;
  chart::enter_graphics_mode();
}

}  // namespace bench

// What the program knows of the window front end before it opens a window:
// whether there is a display, and the one entry point of the window's
// library (quillfin-window.so), which links SDL. The program loads that
// library only when it opens a window, so that a start in the terminal maps
// none of SDL's libraries. Nothing here needs SDL.
#pragma once

#include <cstdlib>
#include <string>

namespace platform::window {

// Whether a display is there to open a window on: DISPLAY or WAYLAND_DISPLAY
// set, or SDL told which video driver to use. false with the reason in error.
inline bool display_available(std::string& error) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  error = "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return false;
}

// The name the program looks the entry point up by.
inline constexpr char WINDOW_ENTRY_NAME[] = "quillfin_window_run";

}  // namespace platform::window

extern "C" {
// The window library's entry point, called where a display is (see
// display_available): opens the window, runs program(context)
// with it as the PC's screen, keyboard, mouse and speaker, and returns the
// program's status. When no window opens it says why on standard error and
// returns 2; an exception from the program is told there too, and gives 1.
int quillfin_window_run(int (*program)(void* context), void* context);
}

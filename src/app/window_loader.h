// The window front end, loaded when the program opens a window: its library
// (quillfin-window.so, with SDL and the display's libraries behind it) is
// mapped only then, from the folder fixed beside the program's own file.
#pragma once

#include <functional>

namespace app {

// Runs the program in a window of its own. Without a display, or when the
// window's library cannot be loaded (dlerror's words), says why on standard
// error and returns 2.
int run_in_window(const std::function<int()>& program);

}  // namespace app

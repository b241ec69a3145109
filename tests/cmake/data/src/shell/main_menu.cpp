// The shell may use every subsystem below it.
#include "chart/graphics_mode.h"
#include "places/location_menus.h"
#include "platform/headless/headless.h"

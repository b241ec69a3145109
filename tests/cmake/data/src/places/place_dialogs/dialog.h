// A location dialog's header that reaches up into the shell, and a front-end header the
// dialogs may not use either, also in angle brackets; its other includes,
// system headers among them, are allowed.
#pragma once

#include "places/places_db.h"
#include "screen/menu.h"
#include "shell/status_lines.h"
#include "platform/terminal/terminal_front_end.h"
#include "neighbour.h"
#include <sys/types.h>
#include <shell/program.h>

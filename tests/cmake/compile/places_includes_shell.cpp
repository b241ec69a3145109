// Compiled with the places layer's include path by the test
// layers.upward_include_does_not_compile: the places layer may not use the
// shell above it, so this include must not be found.
#include "places/places_db.h"
#include "shell/status_lines.h"

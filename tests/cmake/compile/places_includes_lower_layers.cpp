// Compiled with the places layer's include path by the test
// layers.own_and_lower_includes_compile: its own headers, a generated one and
// those of the layers below it are found.
#include "places/places_db.h"
#include "platform/pc.h"
#include "selection/selection.h"

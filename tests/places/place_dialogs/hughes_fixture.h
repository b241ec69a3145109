// The start the place dialogs' tests share: a fresh headless PC and
// toolkit, no special places, and the county of Hughes, South Dakota,
// selected (no place in it chosen yet).
#pragma once

#include "places/places_db.h"
#include "platform/headless/headless.h"
#include "screen/video.h"
#include "selection/selection.h"

namespace places {

inline void start_in_hughes(SpecialPlaces& special_places, selection::Selection& selected) {
  platform::headless::reset();
  screen::toolkit_reset();
  special_places = {};
  selected = {};
  selected.region = 1;
  selected.area = 12;
}

}  // namespace places

// What the user has chosen in the interactive program: the selection, the
// printer choice and the special places, the records the dialogs change,
// the main screen shows and the profile file keeps. The program makes one
// when it starts and hands it to what reads or changes it.
#pragma once

#include "places/places_db.h"
#include "selection/printer_choice.h"
#include "selection/selection.h"

namespace shell {

struct UserChoices {
  selection::Selection selection;
  selection::PrinterChoice printer_choice;
  places::SpecialPlaces special_places;
};

}  // namespace shell

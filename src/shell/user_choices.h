// The interactive program's one selection, printer choice and special
// places: the records the dialogs change, the main screen shows and the
// profile file keeps. The shell owns them and hands them to the dialogs.
#pragma once

#include "places/places_db.h"
#include "selection/printer_choice.h"
#include "selection/selection.h"

namespace shell {

extern selection::Selection selection;
extern selection::PrinterChoice printer_choice;
extern places::SpecialPlaces special_places;

}  // namespace shell

// The interactive program's one selection and printer choice: the records
// the dialogs change, the main screen shows and the profile file keeps.
#pragma once

#include "selection/printer_choice.h"
#include "selection/selection.h"

namespace shell {

extern selection::Selection selection;
extern selection::PrinterChoice printer_choice;

}  // namespace shell

// The interactive program's one selection and printer choice: the records
// the dialogs change, the main screen shows and the profile file keeps; and
// the month lengths of the prediction year.
#pragma once

#include <array>

#include "selection/printer_choice.h"
#include "selection/selection.h"

namespace shell {

extern selection::Selection selection;
extern selection::PrinterChoice printer_choice;

// February becomes 29 at start-up in a Gregorian leap year.
extern std::array<int, 12> month_days;

}  // namespace shell

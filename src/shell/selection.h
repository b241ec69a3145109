// The interactive program's one selection: the record the dialogs change and
// the main screen shows, and the month lengths of the prediction year.
#pragma once

#include <array>

#include "selection/selection.h"

namespace shell {

extern selection::Selection selection;

// February becomes 29 at start-up in a Gregorian leap year.
extern std::array<int, 12> month_days;

}  // namespace shell

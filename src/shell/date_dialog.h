// Main-menu entry "Set the date for the predictions": the month menu, the
// calendar and the day field. Changes the selection's month, day and
// .first_weekday, or gives them back as they were when the user leaves the
// month menu with Esc. True when the month or the day changed (the status
// lines then need drawing again).
#pragma once

#include "selection/selection.h"

namespace shell {

bool date_dialog(selection::Selection& selection);

}  // namespace shell

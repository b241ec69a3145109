// The clock of our PC: today's date from the system clock in the user's zone.
// The calendar arithmetic and the program's own time stamps live with the
// engine (astro/calendar.h).
#pragma once

#include <optional>

#include "date/civil_date.h"

namespace platform {

date::CivilDate today();
// Tests (and the report command) may fix what today() answers.
void set_today(std::optional<date::CivilDate> fixed);

}  // namespace platform

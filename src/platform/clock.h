// The clock of our PC: today's date from the system clock in the user's zone.
// The calendar arithmetic and the program's own time stamps live with the
// engine (astro/calendar.h).
#pragma once

#include <optional>

namespace platform {

struct Date {
  int year = 1994;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

Date today();
// Tests (and the report command) may fix what today() answers.
void set_today(std::optional<Date> fixed);

}  // namespace platform

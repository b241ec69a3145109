// A day of the civil calendar: the one date value the clock, the engine, the
// chart and the report pass around. Months count from 1 here; the selection
// keeps its own 0-based month. Standard library only, below every layer that
// speaks of days.
#pragma once

namespace date {

struct CivilDate {
  int year = 1994;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

}  // namespace date

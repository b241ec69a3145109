// A day of the civil calendar: the one date value the clock, the engine, the
// chart and the report pass around. Months count from 1 here; the selection
// keeps its own 0-based month. Standard library only, below every layer that
// speaks of days.
#pragma once

#include <compare>
#include <ctime>

namespace date {

struct CivilDate {
  int year = 1994;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  // Earlier days first.
  auto operator<=>(const CivilDate&) const = default;
};

// The day of a broken-down time (tm_year from 1900, tm_mon from 0).
inline CivilDate civil_date_of(const std::tm& tm) { return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}; }

}  // namespace date

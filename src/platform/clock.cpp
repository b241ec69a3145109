/*
 * Answers today's local date from the system clock unless a date has been fixed.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {
namespace {

std::optional<date::CivilDate> fixed_today;

}  // namespace

date::CivilDate today() {
  if (fixed_today) return *fixed_today;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return date::civil_date_of(tm);
}

// An empty optional returns today() to the system clock.
void set_today(std::optional<date::CivilDate> fixed) { fixed_today = fixed; }

}  // namespace platform

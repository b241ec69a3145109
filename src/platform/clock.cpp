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
  return date::CivilDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

void set_today(std::optional<date::CivilDate> fixed) { fixed_today = fixed; }

}  // namespace platform

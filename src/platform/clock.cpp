#include "platform/clock.h"

namespace platform {
namespace {

std::optional<Date> fixed_today;

int weekday_of(std::int64_t days) {  // 0 = Sunday; 1970-01-01 was a Thursday
  std::int64_t w = (days + 4) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

// Day number of the n-th (1-based) Sunday of a month; n = 0 means the last.
std::int64_t sunday_of(int year, int month, int n) {
  if (n == 0) {
    std::int64_t last = (month == 12 ? days_from_civil(year + 1, 1, 1)
                                     : days_from_civil(year, month + 1, 1)) - 1;
    return last - weekday_of(last);
  }
  std::int64_t first = days_from_civil(year, month, 1);
  std::int64_t first_sunday = first + (7 - weekday_of(first)) % 7;
  return first_sunday + 7 * (n - 1);
}

// First and last day of US daylight time in a year, as day numbers; false
// when the year had none.
bool daylight_days(int year, std::int64_t& start, std::int64_t& end) {
  if (year < 1967) return false;
  if (year == 1974) {
    start = days_from_civil(1974, 1, 6);
    end = sunday_of(1974, 10, 0);
  } else if (year == 1975) {
    start = days_from_civil(1975, 2, 23);
    end = sunday_of(1975, 10, 0);
  } else if (year <= 1986) {
    start = sunday_of(year, 4, 0);
    end = sunday_of(year, 10, 0);
  } else if (year <= 2006) {
    start = sunday_of(year, 4, 1);
    end = sunday_of(year, 10, 0);
  } else {
    start = sunday_of(year, 3, 2);
    end = sunday_of(year, 11, 1);
  }
  return true;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

std::int64_t days_from_civil(int year, int month, int day) {
  std::int64_t y = year - (month <= 2 ? 1 : 0);
  std::int64_t era = floor_div(y, 400);
  std::int64_t yoe = y - era * 400;
  std::int64_t mp = (month + 9) % 12;
  std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Date civil_from_days(std::int64_t z) {
  z += 719468;
  std::int64_t era = floor_div(z, 146097);
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = yoe + era * 400;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int mo = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return Date{static_cast<int>(y + (mo <= 2 ? 1 : 0)), mo, d};
}

Date today() {
  if (fixed_today) return *fixed_today;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

void set_today(std::optional<Date> fixed) { fixed_today = fixed; }

std::int64_t stamp_from_standard_time(int year, int month, int day, int hour, int minute,
                                      int second) {
  return days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

bool us_daylight_time(std::int64_t stamp) {
  std::int64_t days = floor_div(stamp, 86400);
  int year = civil_from_days(days).year;
  std::int64_t start, end;
  if (!daylight_days(year, start, end)) return false;
  std::int64_t from = start * 86400 + 2 * 3600;  // 2:00 standard
  std::int64_t to = end * 86400 + 1 * 3600;      // 2:00 daylight = 1:00 standard
  return stamp >= from && stamp < to;
}

std::tm local_time(std::int64_t stamp) {
  bool dst = us_daylight_time(stamp);
  std::int64_t t = stamp + (dst ? 3600 : 0);
  std::int64_t days = floor_div(t, 86400);
  std::int64_t secs = t - days * 86400;
  Date d = civil_from_days(days);
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = static_cast<int>(secs / 3600);
  tm.tm_min = static_cast<int>(secs / 60 % 60);
  tm.tm_sec = static_cast<int>(secs % 60);
  tm.tm_wday = weekday_of(days);
  tm.tm_yday = static_cast<int>(days - days_from_civil(d.year, 1, 1));
  tm.tm_isdst = dst ? 1 : 0;
  return tm;
}

}  // namespace platform

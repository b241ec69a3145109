#include "astro/calendar.h"

namespace astro {
namespace {

// C++ division rounds toward zero, which would put times before 1970 on the wrong day.
// floor_div(-1, 86400) is -1, where plain division gives 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Day number of the n-th (1-based) Sunday of a month; n = 0 means the last.
std::int64_t sunday_of(int year, int month, int n) {
  if (n == 0) {
    const std::int64_t last = days_from_civil(year, month, days_in_month(year, month));
    // The weekday is also the distance back to Sunday: 31 October 1994 is a Monday, 1, so the last
    // Sunday is the 30th.
    return last - weekday_of_days(last);
  }
  const std::int64_t first = days_from_civil(year, month, 1);
  // The outer % 7 keeps the 1st itself when it is a Sunday. 1 April 1994 is a Friday, 5, so the
  // first Sunday is 2 days later, the 3rd.
  const std::int64_t first_sunday = first + (7 - weekday_of_days(first)) % 7;
  return first_sunday + 7 * (n - 1);
}

// First and last day of US daylight time in a year, as day numbers; false
// when the year had none. Before the Uniform Time Act of 1966 the nation
// kept it in 1918 and 1919, and as War Time from 9 February 1942 to 30
// September 1945 (the years between, a day before the year to a day after).
bool daylight_days(int year, std::int64_t& start, std::int64_t& end) {
  if (year == 1918 || year == 1919) {
    start = sunday_of(year, 3, 0);
    end = sunday_of(year, 10, 0);
    return true;
  }
  if (year >= 1942 && year <= 1945) {
    // The extra day on each side matters because us_daylight_time adds 2:00 to the start and 1:00
    // to the end; without it, hours at both ends of a full war year would count as standard time.
    start = year == 1942 ? days_from_civil(1942, 2, 9) : days_from_civil(year, 1, 1) - 1;
    end = year == 1945 ? days_from_civil(1945, 9, 30) : days_from_civil(year + 1, 1, 1);
    return true;
  }
  if (year < 1967) return false;
  // 1974 and 1975 must be tested before the range up to 1986, which would otherwise take them.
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

}  // namespace

std::int64_t days_from_civil(int year, int month, int day) {
  // Years are counted from March, so the leap day comes last and shifts no later month. January
  // and February belong to the year before.
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = floor_div(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  // The fraction gives the days before a month counted from March: 0 for March, 31 for April, 61
  // for May. The day is simply added, so day 0 yields the last day of the previous month, which
  // first_day_stamp_of relies on.
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

date::CivilDate civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = floor_div(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = yoe + era * 400;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int mo = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return date::CivilDate{static_cast<int>(y + (mo <= 2 ? 1 : 0)), mo, d};
}

int weekday_of_days(std::int64_t days) {  // 1970-01-01 was a Thursday
  // The remainder is negative for days before -4, hence the wrap below: day -5 gives -1, then 6, a
  // Saturday.
  const std::int64_t w = (days + 4) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr int LENGTHS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && is_leap_year(year)) return 29;
  return LENGTHS[month - 1];
}

std::int64_t stamp_from_standard_time(int year, int month, int day, int hour, int minute,
                                      int second) {
  return days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

bool us_daylight_time(std::int64_t stamp) {
  const std::int64_t days = floor_div(stamp, 86400);
  const int year = civil_from_days(days).year;
  std::int64_t start = 0, end = 0;
  if (!daylight_days(year, start, end)) return false;
  const std::int64_t from = start * 86400 + 2 * 3600;  // 2:00 standard
  const std::int64_t to = end * 86400 + 1 * 3600;      // 2:00 daylight = 1:00 standard
  return stamp >= from && stamp < to;
}

namespace {

// The calendar fields of a local clock reading t (seconds since 1970 on the
// clock's face).
std::tm broken_down(std::int64_t t, bool dst) {
  const std::int64_t days = floor_div(t, 86400);
  const std::int64_t secs = t - days * 86400;
  const date::CivilDate d = civil_from_days(days);
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = static_cast<int>(secs / 3600);
  tm.tm_min = static_cast<int>(secs / 60 % 60);
  tm.tm_sec = static_cast<int>(secs % 60);
  tm.tm_wday = weekday_of_days(days);
  tm.tm_yday = static_cast<int>(days - days_from_civil(d.year, 1, 1));
  tm.tm_isdst = dst ? 1 : 0;
  return tm;
}

}  // namespace

std::tm local_time(std::int64_t stamp) {
  const bool dst = us_daylight_time(stamp);
  return broken_down(stamp + (dst ? 3600 : 0), dst);
}

std::tm utc_time(std::int64_t stamp) { return broken_down(stamp, false); }

const ClockPeriod& period_at(const LocalClock& clock, std::int64_t stamp) {
  const auto& p = clock.periods;
  std::size_t lo = 0, hi = p.size();  // the last period that begins at or before stamp
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if (p[mid].begins <= stamp) lo = mid;
    else hi = mid;
  }
  return p[lo];
}

std::int64_t stamp_from_standard_time(const LocalClock& clock, int year, int month, int day,
                                      int hour, int minute, int second) {
  const std::int64_t face = stamp_from_standard_time(year, month, day, hour, minute, second);
  if (!clock.follows_zone()) return face;
  // The standard offset of the period the instant falls in; asked twice, as
  // the first guess may lie on the other side of a change.
  auto standard = [&](std::int64_t utc) {
    const ClockPeriod& p = period_at(clock, utc);
    return static_cast<std::int64_t>(p.offset_minutes - p.daylight_minutes) * 60;
  };
  const std::int64_t guess = face - standard(face);
  return face - standard(guess);
}

std::tm local_time(const LocalClock& clock, std::int64_t stamp) {
  if (!clock.follows_zone()) return local_time(stamp);
  const ClockPeriod& p = period_at(clock, stamp);
  return broken_down(stamp + static_cast<std::int64_t>(p.offset_minutes) * 60, p.daylight_minutes != 0);
}

}  // namespace astro

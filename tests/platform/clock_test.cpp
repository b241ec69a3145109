#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// The date that UTC plus the given hours shows at an instant.
date::CivilDate date_at(std::time_t t, int hours_east) {
  t += static_cast<std::time_t>(hours_east) * 3600;
  std::tm tm{};
  gmtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string text(const date::CivilDate& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// Today is the user's date, from the zone TZ names.
TEST(Clock, TodayFollowsTheUsersZone) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  // 26 hours apart: these two never share a date.
  for (int hours_east : {14, -12}) {
    const std::string tz = "QQQ" + std::to_string(-hours_east);  // POSIX counts hours west
    setenv("TZ", tz.c_str(), 1);
    tzset();
    const std::time_t before = std::time(nullptr);
    const date::CivilDate got = platform::today();
    const std::time_t after = std::time(nullptr);
    const std::string d = text(got);
    EXPECT_TRUE(d == text(date_at(before, hours_east)) || d == text(date_at(after, hours_east)))
        << tz << " gave " << d;
  }
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace

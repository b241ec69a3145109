// The best hours as an iCalendar file (RFC 5545) a calendar program imports
// or subscribes to: one event per period at or above a value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/best_hours.h"
#include "place_date_options.h"

namespace report {

struct CalendarPlace {
  std::string name;  // UTF-8
  int latitude = 0, longitude = 0;  // the program's encoding
};

// The whole file, lines ended by CRLF and folded at 75 octets. now is the
// DTSTAMP, seconds since 1970 UTC.
std::string best_calendar(const CalendarPlace& place, const std::vector<chart::BestDay>& days,
                          double min_value, std::int64_t now);

// A period's UID: the same for the same place and peak whenever the file
// is made again.
std::string period_uid(const CalendarPlace& place, const chart::BestPeriod& period);

// Text escaped for a TEXT value: backslash, semicolon, comma and newline.
std::string ics_escaped(std::string_view text);
// One content line, folded at 75 octets without splitting a UTF-8
// character, ended by CRLF.
std::string ics_folded(std::string_view line);

}  // namespace report

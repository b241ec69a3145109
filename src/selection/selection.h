// The selection of place and date as a value: what the location dialogs set
// (through places::apply_place_selection), what the date dialog sets, and
// what the status lines, the chart and the profile file read.
#pragma once

#include <array>
#include <string>

namespace selection {

// The year of the predictions unless the user names another, and the years
// the program computes for.
constexpr int PREDICTION_YEAR = 1994;
constexpr int FIRST_YEAR = 1900;
constexpr int LAST_YEAR = 2100;

struct Selection {
  int region = 0;
  int area = 0;   // == the region's area count: the 'Special' places
  int place = 0;  // in the area, or in the special places
  int year = PREDICTION_YEAR;  // of the predictions, 1900 .. 2100 (quillfin --year)
  int month = 0;  // 0 = January
  int day = 1;    // 1 .. the month's length
  int first_weekday = 0;  // of the 1st of month, 0 = Sunday
  std::string area_name;
  std::string place_name;  // a copy: a special place may be renamed or removed later
  int latitude = 0;   // degrees * 100 + minutes, north
  int longitude = 0;  // degrees * 100 + minutes, west positive
  int time_zone = 0;  // whole hours behind Greenwich
};

extern const std::array<const char*, 12> month_names;

}  // namespace selection

// The current selection of place and date: the one global record every
// subsystem reads. The location dialogs set the place fields (through
// places::apply_place_selection), the date dialog the date fields.
#pragma once

#include <array>
#include <string_view>

namespace shell {

constexpr int PREDICTION_YEAR = 1994;

struct Selection {
  int region = 0;
  int area = 0;   // == the region's area count: the 'Special' places
  int place = 0;  // in the area, or in the special places
  int month = 0;  // 0 = January
  int day = 1;    // 1 .. month_days[month]
  int first_weekday = 0;  // of the 1st of month, 0 = Sunday
  const char* area_name = "";
  char* place_name = nullptr;  // the database's or special place's text, not a copy
  int latitude = 0;   // degrees * 100 + minutes, north
  int longitude = 0;  // degrees * 100 + minutes, west positive
  int time_zone = 0;  // whole hours behind Greenwich
};

extern Selection selection;

extern const std::array<const char*, 12> month_names;
// February becomes 29 at start-up in a Gregorian leap year.
extern std::array<int, 12> month_days;

}  // namespace shell

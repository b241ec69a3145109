// The texts the chart writes: rise and set times, the day labels of the time
// axis and the moon phase line.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chart/prediction_model.h"

namespace chart {

// A decimal clock hour as " h:mm", rounded to the minute; 23:59.7 becomes
// " 0:00".
std::string clock_text(double hours);

// A column's clock reading as the cursor read-out shows it ("0:00" .. "23:54").
std::string column_time_label(int hour, int minute);

// Labels drawn right of each midnight line, by chart day: [1] the selected
// date, [2] the next day, as "am Sat Jan 01 pm"; [0] and [3] are empty.
std::array<std::string, CHART_DAYS> day_labels(int year, int month, int day,
                                               const astro::LocalClock& clock = {});

// "FULL and ", "NEW and ", then "nearest and " or "farthest and " for chart
// day d (1 or 2) against its neighbours; empty when it is no extreme.
std::string moon_remark(const ChartDays& days, int d);

// Both remarks and illuminations with the code page 437 bar between them.
std::string moon_phase_text(const ChartDays& days);

}  // namespace chart

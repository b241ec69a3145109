// The species season table: eight fish species, each with a piecewise-linear
// season profile over the day of the year, ranked for the chart's date and
// drawn as a column of names joined to the heights of their values on the
// chart's value scale.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "astro/calendar.h"

namespace chart {

constexpr int SPECIES_COUNT = 8;
constexpr int SEASON_POINTS = 8;

struct SeasonPoint {
  int key_day;  // day number from which the segment applies
  int base;     // value at key_day, 0..100
  int slope;    // value change in quarter units per day
};

struct SpeciesSeason {
  std::string_view name;
  std::array<SeasonPoint, SEASON_POINTS> points;
};

extern const std::array<SpeciesSeason, SPECIES_COUNT> species_seasons;

// Value of one profile on day number d: the segment of the last point whose
// key day lies before d; never negative.
int season_value(const SpeciesSeason& species, int d);

struct RankedSpecies {
  std::string_view name;
  int value;
};
// The eight species for day number d, most active first; equal values keep
// the table's order.
std::array<RankedSpecies, SPECIES_COUNT> rank_species(int d);

// The day number the table is evaluated for: the day of the year (0 = 1
// January) of the chart's last column's clock, plus 2.
int species_day_number(std::int64_t start, const astro::LocalClock& clock = {});

}  // namespace chart

namespace chart {

struct Chart;

// Draws the ranked names at the right edge and their connectors from the
// value scale, for the chart's date, in its layout. Expects the small style,
// SCALE_COLOUR and left-justified text; leaves XOR mode set.
void species_table_draw(const Chart& chart);

}  // namespace chart

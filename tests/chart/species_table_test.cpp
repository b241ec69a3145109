#include "chart/species_table.h"

#include <gtest/gtest.h>

#include "chart/prediction_model.h"

namespace {

const chart::SpeciesSeason& species(std::string_view name) {
  for (const auto& s : chart::species_seasons)
    if (s.name == name) return s;
  throw std::runtime_error("no such species");
}

TEST(SeasonValue, KeyDaysTruncationAndClamping) {
  struct Case {
    std::string_view name;
    int d, value;
  };
  const Case cases[] = {
      {"Catfish", 97, 26},      // a key day still uses the previous point: 2 + 97/4
      {"Catfish", 101, 31},     // the point of day 97 from the day after: 25 + (4 * 6) / 4
      {"Catfish", 300, 10},     // 100 + (90 * -4) / 4
      {"Catfish", 312, 0},      // 100 - 102 = -2 becomes 0
      {"Catfish", 313, 2},
      {"Walleye", 151, 1},      // 5 + (18 * -1) / 4: -4.5 truncates to -4
      {"Walleye", 152, 2},      // three points on day 151: the last one applies
      {"Walleye", 300, 2},
      {"Walleye", 301, 2},      // 2 + (1 * 1) / 4
      {"Walleye", 305, 3},
      {"Trout", 44, 70},        // 50 + (1 * 80) / 4: key day 45 is not reached yet
      {"Striped Bass", 2, 79},  // 80 + (2 * -2) / 4
      {"Crappie", 366, 10},     // beyond the last key day: its base
      {"Trout", 366, 50},
      {"Sunfish", 2, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chart::season_value(species(c.name), c.d), c.value) << c.name << " day " << c.d;
  }
}

TEST(RankSpecies, LargestFirstAndEqualValuesKeepTableOrder) {
  const auto ranked = chart::rank_species(10);
  // Day 10: Striped Bass 75, Trout 50, Walleye 37, White Bass 20, Crappie 10,
  // Largemouth Bass 10, Catfish 4, Sunfish 2.
  const std::string_view order[] = {"Striped Bass", "Trout",   "Walleye",         "White Bass",
                                    "Crappie",      "Largemouth Bass", "Catfish", "Sunfish"};
  for (int i = 0; i < chart::SPECIES_COUNT; ++i) EXPECT_EQ(ranked[i].name, order[i]) << i;
  EXPECT_EQ(ranked[0].value, 75);
  EXPECT_EQ(ranked[4].value, ranked[5].value);
}

TEST(SpeciesDayNumber, FromTheLastColumnsClockPlusTwo) {
  struct Case {
    int month, day, d;
  };
  const Case cases[] = {
      {0, 2, 5},       // last column on 4 January (yday 3)
      {11, 29, 366},   // 31 December
      {11, 30, 2},     // the last column falls on 1 January of the next year
      {11, 31, 3},
      {6, 2, 186},     // 4 July, daylight time
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chart::species_day_number(chart::chart_start_stamp(1994, c.month, c.day)), c.d)
        << c.month << "/" << c.day;
  }
  // The day of the chart's own year: 2 March is day 61 in a leap year.
  EXPECT_EQ(chart::species_day_number(chart::chart_start_stamp(2024, 1, 29)), 63);
  EXPECT_EQ(chart::species_day_number(chart::chart_start_stamp(1994, 1, 28)), 62);
}

}  // namespace

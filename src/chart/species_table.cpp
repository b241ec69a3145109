/*
 * Turns a chart's start into a day number, evaluates the season profiles for that day, sorts them
 * and draws the names with lines to the value scale. The drawing routine runs this whole chain on
 * each call, so no ranking is kept between redraws. It leaves the bgi colour and write mode
 * changed for whatever is drawn next.
 */
#include "chart/species_table.h"

#include <algorithm>

#include "bgi/graphics.h"
#include "chart/chart_colours.h"
#include "chart/chart_drawing.h"
#include "chart/graphics_mode.h"
#include "chart/prediction_model.h"

namespace chart {

// Key days must ascend from 0 within a row, because season_value stops at the first one not before
// d. Repeated points, such as Walleye's three at 151, change no value. Every row ends at 365 with
// slope 0, so days 366 and 367 keep that last base.
const std::array<SpeciesSeason, SPECIES_COUNT> species_seasons = {{
    {"Catfish",
     {{{0, 2, 1}, {97, 25, 6}, {133, 80, -5}, {157, 50, 0}, {168, 50, 5}, {210, 100, -4},
       {312, 2, 0}, {365, 2, 0}}}},
    {"Crappie",
     {{{0, 10, 0}, {37, 10, 13}, {68, 90, -3}, {174, 20, 0}, {221, 20, 4}, {248, 50, -5},
       {278, 10, 0}, {365, 10, 0}}}},
    {"Largemouth Bass",
     {{{0, 10, 0}, {37, 10, 4}, {113, 90, -6}, {174, 5, 0}, {248, 5, 3}, {300, 50, -4},
       {350, 5, 0}, {365, 5, 0}}}},
    {"Striped Bass",
     {{{0, 80, -2}, {133, 25, 10}, {151, 70, 0}, {210, 70, 0}, {265, 70, -6}, {290, 30, 6},
       {332, 90, 0}, {365, 90, 0}}}},
    {"Sunfish",
     {{{0, 2, 0}, {84, 2, 8}, {133, 95, -6}, {181, 25, 0}, {234, 25, 3}, {265, 50, -8},
       {290, 2, 0}, {365, 2, 0}}}},
    {"Trout",
     {{{0, 50, 0}, {43, 50, 80}, {45, 90, -3}, {181, 0, 0}, {299, 0, 90}, {304, 90, -2},
       {332, 75, -3}, {365, 50, 0}}}},
    {"Walleye",
     {{{0, 30, 3}, {68, 80, -5}, {133, 5, -1}, {151, 2, 0}, {151, 2, 0}, {151, 2, 0},
       {300, 2, 1}, {365, 25, 0}}}},
    {"White Bass",
     {{{0, 20, 0}, {51, 20, 7}, {97, 95, -4}, {168, 25, 0}, {234, 25, 2}, {265, 40, -6},
       {290, 2, 0}, {365, 2, 0}}}},
}};

// On a key day itself the previous segment still applies: Catfish gives 2 + 97 / 4 = 26 on day 97,
// but 25 + 18 / 4 = 29 on day 100.
int season_value(const SpeciesSeason& species, int d) {
  const SeasonPoint* p = &species.points[0];
  for (const SeasonPoint& q : species.points) {
    if (q.key_day >= d) break;
    p = &q;
  }
  // Integer division truncates toward zero, as the profiles were drawn up for.
  const int value = p->base + ((d - p->key_day) * p->slope) / 4;
  // A falling segment can pass zero before the next key day: Trout on day 181 comes to 90 - 408 /
  // 4 = -12, which becomes 0.
  return value < 0 ? 0 : value;
}

std::array<RankedSpecies, SPECIES_COUNT> rank_species(int d) {
  std::array<RankedSpecies, SPECIES_COUNT> ranked{};
  for (int i = 0; i < SPECIES_COUNT; ++i) {
    ranked[i] = {species_seasons[i].name, season_value(species_seasons[i], d)};
  }
  // Equal values keep the table's order.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const RankedSpecies& a, const RankedSpecies& b) { return a.value > b.value; });
  return ranked;
}

int species_day_number(std::int64_t start, const astro::LocalClock& clock) {
  // Column 638 is 637 steps of 6 minutes, or 63 h 42 min, after the 16:00 start, so its clock
  // stands on the second day after the selected date.
  return column_clock(start, LAST_WALK_COLUMN, clock).tm_yday + 2;
}

}  // namespace chart

namespace chart {

void species_table_draw(const Chart& chart) {
  const ChartLayout& l = layout_of(chart);
  const int text_height = chart.text_height;
  const float value_scale = l.value_scale_x100 / 100.0f;
  const auto ranked = rank_species(species_day_number(chart.start, chart.request.clock));
  const int tw = bgi::textwidth("Largemouth Bass");  // the longest name
  const float top = l.value_zero_y + 100 * value_scale;

  bgi::setcolor(SCALE_COLOUR);
  for (int i = 0; i < SPECIES_COUNT; ++i) {
    const int name_y = static_cast<int>(top + (1.5f * i + 3.0f) * text_height);
    // The bar is painted before the name so that it cannot cover the letters where they overlap.
    // Its height equals the row spacing of 1.5 text heights, so the eight bars join into one
    // strip.
    bgi::bar(550, name_y, 562, static_cast<int>(name_y + 1.5f * text_height));
    bgi::outtextxy(636 - tw, name_y, ranked[i].name);
  }
  bgi::setcolor(CONNECTOR_COLOUR);
  // Connectors may cross, and in XOR mode a crossing would blank out.
  bgi::setwritemode(bgi::COPY_PUT);
  for (int i = 0; i < SPECIES_COUNT; ++i) {
    // A value s stands at the height of the scale label s (5 pixels lower on CGA).
    const int line_y = l.value_zero_y + (cga_layout(chart) ? 5 : 0) +
                       static_cast<int>(2 * (ranked[i].value - 50) * value_scale);
    bgi::moveto(80, line_y);
    // Each rank's level stretch ends 10 pixels further right, from 546 - tw for the first to 616 -
    // tw for the last, which staggers the bends.
    bgi::linerel(546 - tw - (8 - i) * 10, 0);
    // Its last stretch leads to the name.
    bgi::leader_to(626 - tw, static_cast<int>(top + (1.5f * i + 4.0f) * text_height), ranked[i].name);
  }
  bgi::setwritemode(bgi::XOR_PUT);
}

}  // namespace chart

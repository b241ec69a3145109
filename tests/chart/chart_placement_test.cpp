// Where every text and connector of a whole chart stands, worked out from
// the layout numbers and the walk's spans, on each of the three screens.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/chart_texts.h"
#include "chart/species_table.h"
#include "chart_fixture.h"

namespace {

using namespace chart_test;

// Draws a chart on each adapter, then compares the texts and pixels the headless screen recorded
// with positions computed here. One test builds a list of Place values, fixed texts first and then
// those that depend on the column walk, and looks up each in the screen's texts. The other redraws
// over a flat curve and follows each species name to its connector. Drawing must come first,
// because the layout, days and text height are read from the shared chart and the lookups read the
// current screen.
struct Place {
  std::string text;
  int anchor_x;  // the left edge of a left-justified text, the centre of a centred one
  int y;
  int colour;
  bool centred;
};

std::string describe(const Place& p) {
  std::ostringstream s;
  s << '"' << p.text << "\" at " << p.anchor_x << "," << p.y << " colour " << p.colour
    << (p.centred ? " centred" : " left");
  return s.str();
}

// One match is enough, so duplicates and unexpected extra texts pass. The screen keeps left edges,
// so a centred text is compared by its middle: left edge 42 and width 32 give anchor 58.
bool drawn(const Place& p) {
  for (const auto& t : platform::graphics().texts) {
    if (t.text != p.text || t.y != p.y || t.colour != p.colour) continue;
    const int anchor = p.centred ? t.x + t.width / 2 : t.x;
    if (anchor == p.anchor_x && (t.justify == 1) == p.centred) return true;
  }
  return false;
}

// Returns the first match, so it suits only texts that appear once, as species names do and "Rise"
// does not. The pointer refers into the screen's own list and should not be kept across a redraw.
const platform::GraphicsText* find_text(std::string_view text) {
  for (const auto& t : platform::graphics().texts)
    if (t.text == text) return &t;
  return nullptr;
}

// The height of a value on the value scale, in exact arithmetic.
int scale_y(const chart::ChartLayout& l, int value) {
  return (value * l.value_scale_x100 + l.value_zero_y * 100) / 100;
}

std::vector<Place> expected_places(const chart::ChartLayout& l, bool cga) {
  std::vector<Place> out{
      {"Chart of Pierre Predictions { 1994 }", 319, 0, 15, true},
      {"Quillfin Prediction", 319, cga ? 9 : 16, 15, true},
      {"MOON", 58, l.moon_label_y, 14, true},
      {"MOON", 582, l.moon_label_y, 14, true},
      {"SUN", 54, l.sun_times_y, 12, true},
      {"SUN", 586, l.sun_times_y, 12, true},
      {"Best", 4, l.best_label_y, 10, false},
      {chart::moon_phase_text(chart_test::chart.days), 319, l.moon_line_y, 13, true},
  };
  const char* labels[] = {"100.0", "87.5", "75.0", "62.5", "50.0", "37.5", "25.0", "12.5"};
  // The scale runs from 100 down to -75 while the labels read 50 + value / 2: i = 2 gives value
  // 50, labelled 75.0, and i = 4 gives value 0, labelled 50.0 at value_zero_y.
  for (int i = 0; i < 8; ++i) out.push_back({labels[i], 3, scale_y(l, 100 - 25 * i), 10, false});

  const auto day_labels = chart::day_labels(1994, 0, 2);
  const chart::ChartDays& d = chart_test::chart.days;
  chart::Curve scratch{};
  // The walk gets a scratch curve so that the drawn chart's own curve is not passed to it.
  chart::walk_chart(d, chart_test::chart.start, scratch, false, [&](const chart::ColumnStep& s) {
    const int x = s.x;
    if (s.minute == 0) {
      switch (s.hour) {
        case 0:
          if (!day_labels[s.chart_day].empty())
            out.push_back({day_labels[s.chart_day], x + 35, l.status_bottom, 14, false});
          out.push_back({"M", x, l.long_tick_bottom_y, 14, true});
          break;
        case 12: out.push_back({"N", x, l.long_tick_bottom_y, 14, true}); break;
        case 4:
        case 16: out.push_back({"4", x, l.hour_label_y, 14, true}); break;
        case 8:
        case 20: out.push_back({"8", x, l.hour_label_y, 14, true}); break;
        default: break;
      }
    }
    // A moon span can close on a later day than it began, so the rise time comes from
    // moon_span_day and the set time from the current day. Near the edges a clock time is not
    // expected, but "Rise" and "Set" always are.
    if (s.moon_span_closed) {
      const int start = s.moon_span_start;
      if (x > 80)
        out.push_back({chart::clock_text(d[s.moon_span_day].moonrise), start + 22, l.moon_times_y,
                       0, true});
      if (start < 560)
        out.push_back({chart::clock_text(d[s.chart_day].moonset), x - 24, l.moon_times_y, 0, true});
      out.push_back({"Rise", start - 22, l.moon_times_y, 14, true});
      out.push_back({"Set", x + 16, l.moon_times_y, 14, true});
    }
    if (s.sun_span_closed && x > 80) {
      const int start = s.sun_span_start;
      out.push_back({chart::clock_text(d[s.chart_day].sunrise), start + 16, l.sun_times_y, 0, true});
      out.push_back({chart::clock_text(d[s.chart_day].sunset), x - 24, l.sun_times_y, 0, true});
      out.push_back({"Rise", start - 26, l.sun_times_y, 12, true});
      out.push_back({"Set", x + 16, l.sun_times_y, 12, true});
    }
  });
  return out;
}

TEST(ChartPlacement, EveryTextWhereTheLayoutPutsIt) {
  for (auto adapter : {platform::Adapter::Vga, platform::Adapter::Ega, platform::Adapter::Cga}) {
    draw(PIERRE, 0, 2, adapter);
    const auto& l = chart::layout_of(chart_test::chart);
    const auto places = expected_places(l, chart::cga_layout(chart_test::chart));
    // Sixteen places are fixed, so this fails if the walk contributes almost nothing.
    ASSERT_GT(places.size(), 40u);
    for (const Place& p : places) {
      EXPECT_TRUE(drawn(p)) << describe(p) << " on a screen of " << chart_test::chart.screen_max_y + 1
                            << " lines";
    }
  }
}

TEST(ChartPlacement, SpeciesNamesAndTheirConnectors) {
  for (auto adapter : {platform::Adapter::Vga, platform::Adapter::Ega, platform::Adapter::Cga}) {
    draw(PIERRE, 0, 2, adapter);
    // The same chart over a flat curve, so that nothing covers the connectors.
    chart_test::chart.curve.fill(0.0f);
    // Set after the curve is filled, so that the second drawing keeps the flat curve instead of
    // computing it again.
    chart_test::chart.redraw_only = true;
    bgi::cleardevice();
    chart::draw_prediction_chart(chart_test::chart);
    chart_test::chart.redraw_only = false;

    const auto& l = chart::layout_of(chart_test::chart);
    const bool cga = chart::cga_layout(chart_test::chart);
    const auto* longest = find_text("Largemouth Bass");
    ASSERT_NE(longest, nullptr);
    const int tw = longest->width;
    const int th = chart_test::chart.text_height;
    const int top = scale_y(l, 100);
    const int cyan = cga ? 1 : 11;  // the two-colour screen stores every drawn pixel as 1
    const auto ranked = chart::rank_species(chart::species_day_number(chart_test::chart.start));
    for (int i = 0; i < chart::SPECIES_COUNT; ++i) {
      const std::string name(ranked[i].name);
      // name_y = top + (1.5 i + 3) * text_height, truncated; halves only when i is odd.
      const int name_y = top + ((3 * i + 6) * th) / 2;
      EXPECT_TRUE(drawn({name, 636 - tw, name_y, 10, false})) << name << " rank " << i;

      // A value of 75 becomes 50 on the scale, level with the 75.0 label apart from the CGA
      // offset. The product is divided before value_zero_y is added, so a negative one truncates
      // toward zero: -150 gives -1, where scale_y could land one pixel higher.
      const int line_y = l.value_zero_y + (cga ? 5 : 0) +
                         (2 * (ranked[i].value - 50) * l.value_scale_x100) / 100;
      const int line_end = 626 - tw - 10 * (8 - i);
      // Since y grows downward, this picks lines above the curve's base; the others are still
      // checked through the leader below.
      if (line_y < l.curve_base_y) {
        EXPECT_EQ(pixel(80, line_y), cyan) << name;
        EXPECT_EQ(pixel(line_end, line_y), cyan) << name;
      }
      const int slant_end_y = top + ((3 * i + 8) * th) / 2;
      EXPECT_EQ(pixel(626 - tw, slant_end_y), cyan) << name;
      // The name knows its line's last stretch, for a screen that shows
      // the name elsewhere.
      const auto* text = find_text(name);
      ASSERT_NE(text, nullptr);
      ASSERT_TRUE(text->leader.has_value()) << name;
      EXPECT_EQ(text->leader->x0, line_end) << name;
      EXPECT_EQ(text->leader->y0, line_y) << name;
      EXPECT_EQ(text->leader->x1, 626 - tw) << name;
      EXPECT_EQ(text->leader->y1, slant_end_y) << name;
      EXPECT_EQ(text->leader->colour, cyan) << name;
    }
  }
}

}  // namespace

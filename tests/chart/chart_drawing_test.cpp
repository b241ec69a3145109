#include "chart/chart_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chart/chart_layout.h"
#include "chart/chart_png.h"
#include "chart/prediction_model.h"
#include "chart/chart_keys.h"
#include "chart_fixture.h"

namespace {

using namespace chart_test;
using platform::Adapter;

struct GoldenCase {
  const char* file;
  ChartPlace place;
  int month, day;
  Adapter adapter;
};

// Written by quillfin-report chart: the chart as 'P' prints it, with the
// cursor line at its start column. `make golden` (scripts/regen-golden.sh)
// regenerates them on purpose.
const GoldenCase GOLDEN[] = {
    {"pierre_1994-01-02_vga.png", PIERRE, 0, 2, Adapter::Vga},
    {"pierre_1994-01-02_ega.png", PIERRE, 0, 2, Adapter::Ega},
    {"pierre_1994-01-02_cga.png", PIERRE, 0, 2, Adapter::Cga},
    {"rapid_city_1994-07-02_vga.png", RAPID_CITY, 6, 2, Adapter::Vga},
};

TEST(ChartGolden, WholeChartMatchesItsImagePixelForPixel) {
  for (const auto& c : GOLDEN) {
    const auto& g = draw(c.place, c.month, c.day, c.adapter);
    chart::cursor_start(chart_test::chart);
    const std::string path = std::string(QUILLFIN_SOURCE_DIR) + "/tests/chart/golden/" + c.file;
    int w = 0, h = 0;
    std::vector<std::uint8_t> expected;
    std::string error;
    ASSERT_TRUE(chart::read_screen_png(path, g.bios_mode, w, h, expected, error))
        << path << ": " << error;
    ASSERT_EQ(w, g.width) << c.file;
    ASSERT_EQ(h, g.height) << c.file;
    std::vector<std::uint8_t> actual = g.pixels;
    if (g.bios_mode == 6)
      for (auto& p : actual) p = p != 0;
    int differ = 0, first = -1;
    for (size_t i = 0; i < actual.size(); ++i) {
      if (actual[i] != expected[i]) {
        if (first < 0) first = static_cast<int>(i);
        ++differ;
      }
    }
    EXPECT_EQ(differ, 0) << c.file << ": first difference at x " << first % w << " y " << first / w
                         << " (make golden regenerates the images on purpose)";
  }
}

const chart::ChartLayout& vga() { return chart::chart_layouts[chart::VGA_LAYOUT]; }

TEST(ChartDrawing, FrameRulesAndCurveBase) {
  draw(PIERRE, 0, 2);
  const auto& l = vga();
  // The white frame from y 10 to the screen's edges; the title above it.
  for (int x : {0, 320, 639}) EXPECT_EQ(pixel(x, 10), 15) << x;
  for (int y : {10, 200, 479}) {
    EXPECT_EQ(pixel(0, y), 15) << y;
    EXPECT_EQ(pixel(639, y), 15) << y;
  }
  // The yellow rule at the plot's top and the white rule near the bottom,
  // away from the texts and the midnight lines.
  for (int x : {200, 400}) {
    EXPECT_EQ(pixel(x, l.plot_top_y), 14) << x;
    EXPECT_EQ(pixel(x, l.bottom_rule_y), 15) << x;
  }
  // The curve starts on its base line at column 1; its smoothed ends are 0,
  // so it runs along the base line at both ends. Each end point keeps its old
  // colour until the next segment covers it: only the last one, at 638, stays
  // as it was.
  EXPECT_EQ(pixel(1, l.curve_base_y), 15);
  ASSERT_GT(chart_test::chart.curve[637], 2.0f);  // the last segment falls steeply to 638
  EXPECT_EQ(pixel(638, l.curve_base_y - 1), 15);
  EXPECT_EQ(pixel(638, l.curve_base_y), 0);
  for (int x = 2; x < 638; ++x) {
    const int y = l.curve_base_y - static_cast<int>(chart_test::chart.curve[x]);
    if (y > l.plot_top_y) {
      EXPECT_EQ(pixel(x, y), 15) << x;
    }
  }
}

TEST(ChartDrawing, BandsWhereTheBodiesAreUp) {
  draw(PIERRE, 0, 2);
  const auto& l = vga();
  // Day 0 moonrise 21:52 (column 59), so the band is dark before and yellow
  // after; the sun set at 17:13 (column 13).
  const int mid_sun = (l.sun_band_top_y + l.sun_band_bottom_y) / 2;
  EXPECT_EQ(pixel(40, l.moon_band_bottom_y), 0);
  EXPECT_EQ(pixel(100, l.moon_band_bottom_y), 14);
  EXPECT_EQ(pixel(100, l.moon_band_top_y), 14);
  EXPECT_EQ(pixel(100, l.moon_band_top_y - 1), 0);
  EXPECT_EQ(pixel(5, l.sun_band_bottom_y), 12);
  EXPECT_EQ(pixel(40, mid_sun), 0);
  // Sunrise on the selected date at 8:18 (column 164), sunset 17:13 (254).
  EXPECT_EQ(pixel(180, l.sun_band_bottom_y), 12);
  EXPECT_EQ(pixel(300, l.sun_band_bottom_y), 0);
  // The black rise and set times are cut out of the band under them.
  bool cut = false;
  for (int x = 164; x < 254 && !cut; ++x)
    for (int y = l.sun_band_top_y; y <= l.sun_band_bottom_y; ++y) cut |= pixel(x, y) == 0;
  EXPECT_TRUE(cut);
}

TEST(ChartDrawing, TimeAxisMarksAndTheThirdMidnightWithoutLabel) {
  draw(PIERRE, 0, 2);
  const auto& l = vga();
  // Thick yellow midnight lines at 81, 321 and 561 (columns x - 1 .. x + 1).
  for (int x : {81, 321}) {
    for (int dx : {-1, 0, 1}) EXPECT_EQ(pixel(x + dx, l.midnight_line_top_y + 5), 14) << x + dx;
    EXPECT_NE(pixel(x + 2, l.midnight_line_top_y + 5), 14) << x;
  }
  EXPECT_EQ(pixel(561, l.curve_base_y - 5), 14);
  // Short and long ticks: 2:00 (column 101) short, 4:00 (121) long.
  EXPECT_EQ(pixel(101, l.short_tick_bottom_y), 14);
  EXPECT_NE(pixel(101, l.short_tick_bottom_y + 1), 14);
  EXPECT_EQ(pixel(121, l.long_tick_bottom_y), 14);
  // Day labels: the texts drawn right of the midnights.
  std::vector<std::string> labels;
  for (const auto& t : platform::graphics().texts)
    if (t.y == l.status_bottom) labels.push_back(t.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"am Sun Jan 02 pm", "am Mon Jan 03 pm"}));
}

// Charts of other years: the title and day labels of that year, the four
// days across 31 December into the next year, 29 February in a leap year,
// and the clock of the US daylight-time rule of that year (2026: 8 March and
// 1 November), which moves the midnights the labels stand at.
TEST(ChartDrawing, ChartsOfOtherYears) {
  struct Case {
    int year, month, day;
    std::vector<std::pair<std::string, int>> labels;  // text, x
    int column;                                        // a column whose read-out
    const char* before;                                // the column before shows
    const char* at;                                    // and it shows
  };
  const Case cases[] = {
      {2026, 11, 30, {{"am Wed Dec 30 pm", 116}, {"am Thu Dec 31 pm", 356}}, 561, "23:54", "0:00"},
      {2026, 11, 31, {{"am Thu Dec 31 pm", 116}, {"am Fri Jan 01 pm", 356}}, 561, "23:54", "0:00"},
      {2024, 1, 29, {{"am Thu Feb 29 pm", 116}, {"am Fri Mar 01 pm", 356}}, 321, "23:54", "0:00"},
      {2026, 2, 8, {{"am Sun Mar 08 pm", 116}, {"am Mon Mar 09 pm", 346}}, 101, "1:54", "3:00"},
      {2026, 10, 1, {{"am Sun Nov 01 pm", 106}, {"am Mon Nov 02 pm", 356}}, 91, "1:54", "1:00"},
  };
  const auto& l = vga();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month + 1) + "-" + std::to_string(c.day));
    chart_test::chart = chart::Chart{request(PIERRE, c.month, c.day, c.year)};
    enter(platform::Adapter::Vga);
    chart::draw_prediction_chart(chart_test::chart);
    std::vector<std::pair<std::string, int>> labels;
    bool title = false;
    for (const auto& t : platform::graphics().texts) {
      if (t.y == l.status_bottom) labels.emplace_back(t.text, t.x);
      title |= t.text == "Chart of Pierre Predictions { " + std::to_string(c.year) + " }";
    }
    EXPECT_TRUE(title);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(chart_test::chart.column_time_labels[c.column - 2], c.before);
    EXPECT_EQ(chart_test::chart.column_time_labels[c.column - 1], c.at);
  }
}

// The last two days of the chart of 31 December 2026 are the first two of
// the chart of 2 January 2027.
TEST(ChartDrawing, TheFourDaysRunIntoTheNextYear) {
  const chart::ChartDays december =
      chart::compute_chart_days(chart::event_request_of(request(PIERRE, 11, 31, 2026)));
  const chart::ChartDays january =
      chart::compute_chart_days(chart::event_request_of(request(PIERRE, 0, 2, 2027)));
  for (int k : {2, 3}) {
    SCOPED_TRACE(k);
    const chart::ChartDay& a = december[k];
    const chart::ChartDay& b = january[k - 2];
    EXPECT_NEAR(a.sunrise, b.sunrise, 1e-6);
    EXPECT_NEAR(a.sunset, b.sunset, 1e-6);
    EXPECT_NEAR(a.moonrise, b.moonrise, 1e-6);
    EXPECT_NEAR(a.moonset, b.moonset, 1e-6);
    EXPECT_NEAR(a.illumination, b.illumination, 1e-3);
  }
  EXPECT_GT(december[3].sunrise, 7.0);  // a winter morning in standard time
}

}  // namespace

namespace {

// Texts drawn on one row of the chart, left to right, with their colours.
std::vector<std::pair<std::string, int>> texts_on_row(int y) {
  std::vector<platform::GraphicsText> row;
  for (const auto& t : platform::graphics().texts)
    if (t.y == y) row.push_back(t);
  std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
  std::vector<std::pair<std::string, int>> out;
  for (const auto& t : row) out.emplace_back(t.text, t.colour);
  return out;
}

using Row = std::vector<std::pair<std::string, int>>;

TEST(ChartDrawing, RiseAndSetTimesNearTheChartsEdges) {
  constexpr chart::ChartDay QUIET{30.0, -1.0, 30.0, -1.0, 50.0f, 0.0f};
  chart::ChartDays days{QUIET, QUIET, QUIET, QUIET};
  days[0].moonrise = 0.0;   // up when the chart starts, set at 17:30: closes at column 17
  days[0].moonset = 17.5;
  days[0].sunrise = 8.0;    // sets at 16:30: its span closes at column 7
  days[0].sunset = 16.5;
  days[3].moonrise = 6.0;   // rises at column 621 and is still up at the edge
  days[3].moonset = 12.0;
  select(PIERRE, 0, 2);
  enter(platform::Adapter::Vga);
  chart_test::chart.days = days;
  chart_test::chart.redraw_only = true;  // draw from these results
  chart::draw_prediction_chart(chart_test::chart);
  const auto& l = chart::layout_of(chart_test::chart);
  // A moon span closed at x <= 80: "Rise" and "Set" and the set time, no
  // rise time; one that starts at 560 or later: no set time.
  EXPECT_EQ(texts_on_row(l.moon_times_y), (Row{{"Rise", 14},
                                               {"17:30", 0},
                                               {"Set", 14},
                                               {"Rise", 14},
                                               {" 6:00", 0},
                                               {"Set", 14}}));
  // A sun span closed at x <= 80 shows nothing; only the labels remain.
  EXPECT_EQ(texts_on_row(l.sun_times_y), (Row{{"SUN", 12}, {"SUN", 12}}));
}

// Far north a body stays up, or down, all day: its band covers those days
// or none of them, and no rise or set time is made up for it. At 78° N,
// 15° E, the Sun is up all day on 21 June 1994 and the Moon down; on 21
// December the Sun is down, and the Moon up until it sets at 13:06 on the
// day after (column 452).
TEST(ChartDrawing, ABodyUpOrDownAllDayFarNorth) {
  constexpr ChartPlace FAR_NORTH{"Far North", 7800, -1500, -1};
  struct Case {
    int month, day;
    bool sun_up;
    int moon_up_until;  // the first column without the Moon
    Row moon_texts;
  };
  const Case cases[] = {
      {5, 21, true, 1, Row{}},
      {11, 21, false, 452, Row{{"13:06", 0}, {"Set", 14}, {"Rise", 14}, {"18:13", 0}, {"12:06", 0}, {"Set", 14}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.month);
    draw(FAR_NORTH, c.month, c.day);
    const auto& l = vga();
    for (int x = 1; x < chart::LAST_WALK_COLUMN; ++x) ASSERT_EQ(pixel(x, l.sun_band_bottom_y) == 12, c.sun_up) << x;
    for (int x = 1; x < 460; ++x) ASSERT_EQ(pixel(x, l.moon_band_bottom_y) == 14, x < c.moon_up_until) << x;
    EXPECT_EQ(texts_on_row(l.moon_times_y), c.moon_texts);
    EXPECT_EQ(texts_on_row(l.sun_times_y), (Row{{"SUN", 12}, {"SUN", 12}}));
  }
}

}  // namespace

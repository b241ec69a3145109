// Draws whole charts on the headless PC for the chart's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "bgi/graphics.h"
#include "chart/chart_drawing.h"
#include "chart/graphics_mode.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "selection/printer_choice.h"

namespace chart_test {

struct ChartPlace {
  const char* name;
  int latitude, longitude, time_zone;
};
inline constexpr ChartPlace PIERRE{"Pierre", 4422, 10021, 6};
inline constexpr ChartPlace RAPID_CITY{"Rapid City", 4405, 10314, 7};

inline chart::ChartRequest request(const ChartPlace& p, int month, int day, int year = 1994) {
  chart::ChartRequest r;
  r.place_name = p.name;
  r.latitude = p.latitude;
  r.longitude = p.longitude;
  r.time_zone = p.time_zone;
  r.year = year;
  r.month = month;
  r.day = day;
  return r;
}

// The chart the tests draw and run, as the chart entry keeps it.
inline chart::Chart chart;

inline void select(const ChartPlace& p, int month, int day) { chart = chart::Chart{request(p, month, day)}; }

// A fresh PC with the given adapter, graphics entered for the chart as the
// main menu does.
inline void enter(platform::Adapter adapter) {
  platform::headless::reset();
  bgi::reset_library();
  platform::set_adapter(adapter);
  chart::enter_graphics_mode(chart);
}

// The whole chart, without its key loop.
inline const platform::GraphicsScreen& draw(const ChartPlace& p, int month, int day,
                                            platform::Adapter adapter = platform::Adapter::Vga) {
  select(p, month, day);
  enter(adapter);
  chart::draw_prediction_chart(chart);
  return platform::graphics();
}

// Pierre's chart for 2 January, printing with printer, run whole from its
// drawing through its key loop; each wait of the loop runs the next step,
// and every step must have run.
inline void run_chart(std::vector<std::function<void()>> steps, const selection::PrinterChoice& printer = {}) {
  select(PIERRE, 0, 2);
  chart.request.printer = printer;
  enter(platform::Adapter::Vga);
  std::size_t next = 0;
  platform::headless::machine().on_wait = [&] {
    if (next < steps.size()) steps[next++]();
  };
  chart::run_prediction_chart(chart);
  platform::headless::machine().on_wait = nullptr;
  EXPECT_EQ(next, steps.size());
}

inline int pixel(int x, int y) {
  const auto& g = platform::graphics();
  return g.pixels[static_cast<size_t>(y) * g.width + x];
}

}  // namespace chart_test

// Draws whole charts on the headless PC for the chart's tests.
#pragma once

#include <string>

#include "bgi/graphics.h"
#include "chart/chart_drawing.h"
#include "chart/graphics_mode.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "shell/selection.h"

namespace chart_test {

struct ChartPlace {
  const char* name;
  int latitude, longitude, time_zone;
};
inline constexpr ChartPlace PIERRE{"Pierre", 4422, 10021, 6};
inline constexpr ChartPlace RAPID_CITY{"Rapid City", 4405, 10314, 7};

inline void select(const ChartPlace& p, int month, int day) {
  static char name[64];
  std::snprintf(name, sizeof name, "%s", p.name);
  shell::selection.place_name = name;
  shell::selection.latitude = p.latitude;
  shell::selection.longitude = p.longitude;
  shell::selection.time_zone = p.time_zone;
  shell::selection.month = month;
  shell::selection.day = day;
}

// A fresh PC with the given adapter, graphics entered as the main menu does.
inline void enter(platform::Adapter adapter) {
  platform::headless::reset();
  bgi::reset_library();
  platform::set_adapter(adapter);
  chart::enter_graphics_mode();
}

// The whole chart, without its key loop.
inline const platform::GraphicsScreen& draw(const ChartPlace& p, int month, int day,
                                            platform::Adapter adapter = platform::Adapter::Vga) {
  select(p, month, day);
  enter(adapter);
  chart::draw_prediction_chart();
  return platform::graphics();
}

inline int pixel(int x, int y) {
  const auto& g = platform::graphics();
  return g.pixels[static_cast<size_t>(y) * g.width + x];
}

}  // namespace chart_test

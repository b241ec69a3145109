// The benchmarks' chart: Pierre, 2 January, on a fresh VGA machine with
// graphics entered as the main menu's chart entry does.
#pragma once

#include <memory>

#include "bgi/graphics.h"
#include "chart/chart_drawing.h"
#include "chart/chart_request.h"
#include "chart/graphics_mode.h"
#include "platform/pc.h"

namespace bench {

inline chart::ChartRequest pierre_request() {
  chart::ChartRequest r;
  r.place_name = "Pierre";
  r.latitude = 4422;
  r.longitude = 10021;
  r.time_zone = 6;
  r.month = 0;
  r.day = 2;
  r.adapter = platform::Adapter::Vga;
  return r;
}

// The chart is on the heap: it holds its time labels.
inline std::unique_ptr<chart::Chart> pierre_on_vga() {
  platform::reset_machine();
  bgi::reset_library();
  auto chart = std::make_unique<chart::Chart>(chart::Chart{pierre_request()});
  chart::enter_chart_graphics(*chart);
  return chart;
}

// The same, with the chart drawn.
inline std::unique_ptr<chart::Chart> drawn_pierre_chart() {
  auto chart = pierre_on_vga();
  chart::draw_prediction_chart(*chart);
  return chart;
}

}  // namespace bench

/*
 * Takes a chart into graphics and out again, and turns failures and Ctrl-Break into exceptions.
 * Entry registers drivers and fonts, starts graphics and fills in the Chart's screen values. After
 * that, a refused text style or a pending Ctrl-Break closes graphics before throwing, so the
 * catcher need not do it.
 */
#include "chart/graphics_mode.h"

#include <cstdio>

#include "bgi/graphics.h"
#include "chart/chart_drawing.h"
#include "platform/pc.h"

namespace chart {

namespace {

std::string system_error_text(int code) {
  char buf[128];
  std::snprintf(buf, sizeof buf, " Graphics System Error: %s\n", bgi::grapherrormsg(code));
  return buf;
}

}  // namespace

void break_off() {
  bgi::closegraph();
  throw chart::ChartAbort{};
}

void enter_graphics_mode(Chart& chart) {
  // Registration has to come before initgraph, which then finds the linked images; a negative
  // result is an error code.
  if (bgi::registerfarbgidriver(&bgi::EGAVGA_DRIVER_IMAGE) < 0 ||
      bgi::registerfarbgidriver(&bgi::CGA_DRIVER_IMAGE) < 0 ||
      bgi::registerfarbgifont(&bgi::TRIPLEX_FONT_IMAGE) < 0 ||
      bgi::registerfarbgifont(&bgi::SANS_SERIF_FONT_IMAGE) < 0 ||
      bgi::registerfarbgifont(&bgi::SMALL_FONT_IMAGE) < 0) {
    throw GraphicsFatal("");
  }
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(driver, mode, "");
  chart.graph_status = bgi::graphresult();
  if (chart.graph_status != bgi::GR_OK) throw GraphicsFatal(system_error_text(chart.graph_status));
  bgi::cleardevice();
  chart.text_height = bgi::textheight("H");
  chart.screen_max_x = bgi::getmaxx();
  chart.screen_max_y = bgi::getmaxy();
  chart.species_table_hidden = false;
  chart.redraw_only = false;
  chart.working_shown = false;
}

void leave_graphics_mode() {
  bgi::closegraph();
}

void set_text_style(int font, int direction, int size) {
  // Reading the result clears it, so an older error is dropped here and the second reading speaks
  // for settextstyle alone.
  bgi::graphresult();
  bgi::settextstyle(font, direction, size);
  const int code = bgi::graphresult();
  if (code != bgi::GR_OK) {
    leave_graphics_mode();
    throw GraphicsFatal(system_error_text(code));
  }
}

void poll_break() {
  if (platform::break_pending()) break_off();
}

void enter_chart_graphics(Chart& chart) {
  if (chart.request.adapter) platform::set_adapter(*chart.request.adapter);
  enter_graphics_mode(chart);
  // This must follow the entry, which resets the flag to false.
  chart.species_table_hidden = !chart.request.species_shown;
}

void show_prediction_chart(const ChartRequest& request) {
  Chart chart{request};
  enter_chart_graphics(chart);
  run_prediction_chart(chart);
  leave_graphics_mode();
}

}  // namespace chart

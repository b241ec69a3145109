#include "chart/graphics_mode.h"

#include <cstdio>

#include "bgi/graphics.h"
#include "chart/chart_drawing.h"
#include "platform/pc.h"

namespace chart {

int screen_max_x = 639;
int screen_max_y = 479;
int text_height = 8;
int graph_status = 0;
bool species_table_hidden = false;
bool redraw_only = false;
bool working_shown = false;

namespace {

std::string system_error_text(int code) {
  char buf[128];
  std::snprintf(buf, sizeof buf, " Graphics System Error: %s\n", bgi::grapherrormsg(code));
  return buf;
}

}  // namespace

// Nothing of the chart survives, the next one starts afresh.
void break_off() {
  working_shown = false;
  bgi::closegraph();
  throw selection::ChartAbort{};
}

void enter_graphics_mode() {
  if (bgi::registerfarbgidriver(&bgi::EGAVGA_DRIVER_IMAGE) < 0 ||
      bgi::registerfarbgidriver(&bgi::CGA_DRIVER_IMAGE) < 0 ||
      bgi::registerfarbgifont(&bgi::TRIPLEX_FONT_IMAGE) < 0 ||
      bgi::registerfarbgifont(&bgi::SANS_SERIF_FONT_IMAGE) < 0 ||
      bgi::registerfarbgifont(&bgi::SMALL_FONT_IMAGE) < 0) {
    throw GraphicsFatal("");
  }
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(driver, mode, "");
  graph_status = bgi::graphresult();
  if (graph_status != bgi::GR_OK) throw GraphicsFatal(system_error_text(graph_status));
  bgi::cleardevice();
  text_height = bgi::textheight("H");
  screen_max_x = bgi::getmaxx();
  screen_max_y = bgi::getmaxy();
  species_table_hidden = false;
  redraw_only = false;
  working_shown = false;
}

void leave_graphics_mode() {
  bgi::closegraph();
}

void set_text_style(int font, int direction, int size) {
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

void enter_chart_graphics(const ChartRequest& request) {
  if (request.adapter) platform::set_adapter(*request.adapter);
  enter_graphics_mode();
  species_table_hidden = !request.species_shown;
}

void show_prediction_chart(const ChartRequest& request) {
  enter_chart_graphics(request);
  Chart chart{request};
  run_prediction_chart(chart);
  leave_graphics_mode();
}

}  // namespace chart

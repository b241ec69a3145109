#include "chart/chart_keys.h"

#include "bgi/graphics.h"
#include "chart/chart_colours.h"
#include "chart/chart_drawing.h"
#include "chart/chart_print.h"
#include "chart/graphics_mode.h"
#include "platform/pc.h"
#include "screen/keyboard.h"

namespace chart {

namespace {

constexpr int KEY_CTRL_LEFT = 115;
constexpr int KEY_CTRL_RIGHT = 116;

void cursor_line(const Chart& chart) {
  const ChartLayout& l = layout_of(chart);
  bgi::line(chart.cursor_column, l.curve_base_y, chart.cursor_column, l.plot_top_y);
}

// Waits for one key without using the CPU and returns it, an extended key as
// its scan code; mouse events meanwhile are dropped. Ctrl-Break is taken
// while waiting.
int wait_key() {
  for (;;) {
    poll_break();
    const bool waiting = platform::key_available();
    screen::mouse_event.mask = 0;
    if (waiting) {
      const int c = platform::key_get();
      return c == 0 ? platform::key_get() : c;
    }
    platform::wait_for_input();
  }
}

// 'P': print when the printer is ready; otherwise blink its message and
// wait. True when the chart stays, false when the user leaves.
bool print_flow(const Chart& chart) {
  const selection::PrinterChoice& choice = chart.request.printer;
  for (;;) {
    const std::string message = printer_status_message(choice);
    if (message.empty()) {
      print_chart_screen(chart);
      return true;
    }
    for (int i = 0; i < 5; ++i) {
      show_status(chart, " ");
      platform::delay_ms(200);
      show_status(chart, message);
      platform::delay_ms(500);
    }
    show_status(chart, "Please correct and try again.");
    platform::delay_ms(2000);
    clear_status_band(chart);
    // Down's scan code (80) reads as 'P' and asks again too.
    const int k = wait_key();
    if (k != 'P' && k != 'p') return false;
  }
}

}  // namespace

void move_cursor(Chart& chart, int d) {
  bgi::setwritemode(bgi::XOR_PUT);
  bgi::setcolor(CURSOR_COLOUR);
  cursor_line(chart);
  chart.cursor_column += d;
  cursor_line(chart);
  clear_readout_box(chart);
  const int column = chart.cursor_column;
  if (column >= 1 && column <= CURSOR_START - 1) {
    bgi::settextjustify(bgi::CENTER_TEXT, bgi::TOP_TEXT);
    bgi::outtextxy(chart.screen_max_x - 34, 18, chart.column_time_labels[column - 1]);
  }
}

void cursor_start(Chart& chart) {
  bgi::setwritemode(bgi::XOR_PUT);
  bgi::setcolor(CURSOR_COLOUR);
  chart.cursor_column = CURSOR_START;
  cursor_line(chart);
}

KeyLoopEnd chart_key_loop(Chart& chart) {
  cursor_start(chart);
  screen::mouse_motion();  // motion gathered so far does not count

  for (;;) {
    poll_break();
    const std::uint16_t mask = screen::mouse_event.mask;
    if (mask == screen::MOUSE_MOVED) {
      // Raw motion, no bounds: off the chart the read-out is not shown.
      move_cursor(chart, screen::mouse_motion().dx);
      screen::mouse_event.mask = 0;
      continue;
    }
    if (mask > screen::MOUSE_MOVED) {
      screen::mouse_event.mask = 0;
      return KeyLoopEnd::Leave;
    }
    // Polling the keyboard also hands over the next queued mouse event,
    // which is taken first.
    const bool waiting = platform::key_available();
    if (screen::mouse_event.mask != 0) continue;
    if (!waiting) {
      platform::wait_for_input();
      continue;
    }
    const int c = platform::key_get();
    if (c == 0) {
      switch (platform::key_get()) {
        case screen::KEY_LEFT:
          if (chart.cursor_column > 1) move_cursor(chart, -1);
          break;
        case screen::KEY_RIGHT:
          if (chart.cursor_column < CURSOR_START) move_cursor(chart, +1);
          break;
        case KEY_CTRL_LEFT:
          if (chart.cursor_column > 11) move_cursor(chart, -10);
          break;
        case KEY_CTRL_RIGHT:
          if (chart.cursor_column < CURSOR_START - 10) move_cursor(chart, +10);
          break;
        default:
          return KeyLoopEnd::Leave;
      }
      continue;
    }
    switch (c) {
      case 'P':
      case 'p':
        if (!print_flow(chart)) return KeyLoopEnd::Leave;
        break;
      case 'T':
      case 't':
        chart.species_table_hidden = !chart.species_table_hidden;
        bgi::cleardevice();
        chart.redraw_only = true;
        bgi::setwritemode(bgi::COPY_PUT);
        return KeyLoopEnd::Redraw;
      default:
        chart.redraw_only = false;
        return KeyLoopEnd::Leave;
    }
  }
}

}  // namespace chart

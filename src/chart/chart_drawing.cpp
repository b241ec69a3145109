/*
 * Draws the prediction chart step by step into the graphics library's screen. The header finds the
 * days' sun and moon events, a walk over the columns draws the time axis and the bands and feeds
 * the curve, and then the scale, the smoothing and the curve follow. The Chart object carries
 * days, start, curve and column labels from one step to the next, so the order matters. With
 * redraw_only set, the days and the smoothed curve of an earlier run are shown again. Colour,
 * write mode, justification and text style are library-wide, so each helper sets what it needs or
 * restores what its callers count on.
 */
#include "chart/chart_drawing.h"

#include <cmath>
#include <cstdio>

#include "astro/day_events.h"
#include "bgi/graphics.h"
#include "chart/chart_colours.h"
#include "chart/chart_keys.h"
#include "chart/chart_texts.h"
#include "chart/graphics_mode.h"
#include "chart/species_table.h"
#include "platform/pc.h"

namespace chart {

namespace {

constexpr int HEADER_PAUSE_MS = 500;
constexpr const char* BANNER = "Quillfin Prediction";

// Does nothing outside the CGA layout, so callers can change the scaling and put it back without
// testing the layout themselves.
void cga_user_size(const Chart& chart, int multx, int divx, int multy, int divy) {
  if (cga_layout(chart)) bgi::setusercharsize(multx, divx, multy, divy);
}

void centred() { bgi::settextjustify(bgi::CENTER_TEXT, bgi::TOP_TEXT); }

// snprintf cuts the title at 159 characters, so a very long place name pushes the year off the end
// instead of overrunning the buffer.
std::string place_title(const ChartRequest& r) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "Chart of %s Predictions { %d }", r.place_name.c_str(), r.year);
  return buf;
}

void chart_header(Chart& chart) {
  const ChartLayout& l = layout_of(chart);
  const ChartRequest& r = chart.request;
  const int max_x = chart.screen_max_x;
  // The walk and the smoothing are held back by the same flag. Clearing the curve on a redraw
  // would leave nothing to draw, as neither would fill it again.
  if (!chart.redraw_only) chart.curve.fill(0.0f);
  platform::delay_ms(HEADER_PAUSE_MS);

  centred();
  small_style(chart);
  bgi::setcolor(TITLE_COLOUR);
  bgi::outtextxy(max_x / 2, 0, place_title(r));

  // This fill style stays in force for the status band and the read-out box: their bars erase to
  // black only because of EMPTY_FILL. It has to be set before the first show_status.
  bgi::setfillstyle(bgi::EMPTY_FILL, BACKGROUND_COLOUR);
  bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
  bgi::rectangle(0, cga_layout(chart) ? 8 : 10, max_x, chart.screen_max_y);

  chart.start = chart_start_stamp(r.year, r.month, r.day, r.clock);

  set_text_style(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, l.title_size);
  // On CGA the banner is drawn at a quarter of the font's height, and the usual three quarters are
  // set again right after it.
  cga_user_size(chart, 1, 1, 1, 4);
  bgi::outtextxy(max_x / 2, cga_layout(chart) ? 9 : 16, BANNER);
  cga_user_size(chart, 1, 1, 3, 4);

  bgi::line(1, l.bottom_rule_y, max_x - 1, l.bottom_rule_y);
  small_style(chart);

  show_status(chart, "Performing Astronomy Calculations ...");
  if (!chart.redraw_only) {
    // The search blinks the sign as it goes; a Ctrl-Break breaks it off, and
    // the chart then closes as at any of its polling points.
    const astro::EventRequest question = event_request_of(r);
    const auto found = astro::compute_day_events(question, astro::first_day_stamp_of(question), [&] {
      if (platform::break_pending()) return false;
      toggle_working_sign(chart);
      return true;
    });
    if (!found) break_off();
    chart.days = chart_days_of(*found);
  }

  bgi::setcolor(PHASE_COLOUR);
  cga_user_size(chart, 3, 2, 3, 4);
  centred();
  bgi::outtextxy(max_x / 2, l.moon_line_y, moon_phase_text(chart.days));
  cga_user_size(chart, 1, 1, 3, 4);

  show_status(chart, "Calculating Predictions ...");
  // show_status has just left its own colour and copy mode behind, so the rule needs its colour
  // set anew.
  bgi::setcolor(AXIS_COLOUR);
  bgi::line(1, l.plot_top_y, max_x - 1, l.plot_top_y);
}

void day_label_style(const Chart& chart) {
  if (cga_layout(chart)) {
    set_text_style(bgi::SMALL_FONT, bgi::HORIZ_DIR, 0);
    bgi::setusercharsize(2, 1, 3, 4);
  } else {
    set_text_style(bgi::SANS_SERIF_FONT, bgi::HORIZ_DIR, 1);
  }
}

// The time axis at minute 0 of an even hour: midnight lines with their day
// labels, "M", "N", "4", "8" and the ticks.
void hour_marks(const Chart& chart, const ColumnStep& step,
                const std::array<std::string, CHART_DAYS>& labels) {
  // The walk runs in XOR mode with centred small text. Ticks and midnight lines must be copied, so
  // the mode is switched here and put back at the end, together with the justification and text
  // style that the next call and the span texts rely on.
  const ChartLayout& l = layout_of(chart);
  const int x = step.x;
  bgi::setwritemode(bgi::COPY_PUT);
  bgi::setcolor(AXIS_COLOUR);
  bool long_tick = false;
  switch (step.hour) {
    case 0:
      bgi::settextjustify(bgi::LEFT_TEXT, bgi::TOP_TEXT);
      day_label_style(chart);
      bgi::outtextxy(x + 35, l.status_bottom, labels[step.chart_day]);
      cga_user_size(chart, 1, 1, 3, 4);
      bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::THICK_WIDTH);
      bgi::line(x, l.midnight_line_top_y, x, l.curve_base_y);
      bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
      centred();
      small_style(chart);
      bgi::outtextxy(x, l.long_tick_bottom_y, "M");
      break;
    case 12:
      centred();
      bgi::outtextxy(x, l.long_tick_bottom_y, "N");
      break;
    case 4:
    case 8:
    case 16:
    case 20:
      centred();
      // Hours 4 and 16 both leave 4 and read "4"; 8 and 20 leave 8 and read "8". The remaining
      // even hours, such as 2 or 18, get a short tick without a label.
      bgi::outtextxy(x, l.hour_label_y, step.hour % 12 == 4 ? "4" : "8");
      long_tick = true;
      break;
    default:
      break;
  }
  bgi::line(x, l.tick_top_y, x, long_tick ? l.long_tick_bottom_y : l.short_tick_bottom_y);
  bgi::setwritemode(bgi::XOR_PUT);
  centred();
  small_style(chart);
}

void text_at(int colour, int x, int y, std::string_view text) {
  bgi::setcolor(colour);
  bgi::outtextxy(x, y, text);
}

// The black rise and set times are cut out of the XOR bands under them. A
// day with the body up or down all day has no rise or set to label.
void moon_span_texts(const Chart& chart, const ColumnStep& step) {
  const ChartDays& days = chart.days;
  const ChartLayout& l = layout_of(chart);
  const int s = step.moon_span_start, x = step.x, y = l.moon_times_y;
  // A moon span may cross midnight, so its rise is read from the day it began and its set from the
  // day it closes. A span from day 1 into day 2 shows days[1].moonrise and days[2].moonset. The
  // times are also left out near the edges: no rise time if the span closes by column 80, no set
  // time if it starts at column 560 or later.
  const bool rose = !days[step.moon_span_day].moon_all_day, set = !days[step.chart_day].moon_all_day;
  bgi::setwritemode(bgi::COPY_PUT);
  if (x > 80 && rose) text_at(CUT_OUT_COLOUR, s + 22, y, clock_text(days[step.moon_span_day].moonrise));
  if (s < 560 && set) text_at(CUT_OUT_COLOUR, x - 24, y, clock_text(days[step.chart_day].moonset));
  if (rose) text_at(MOON_COLOUR, s - 22, y, "Rise");
  if (set) text_at(MOON_COLOUR, x + 16, y, "Set");
  bgi::setwritemode(bgi::XOR_PUT);
}

// The labels name the rise and set of one day: a span that runs from one
// day into the next (the Sun up at midnight, far north) has neither.
void sun_span_texts(const Chart& chart, const ColumnStep& step) {
  const ChartDays& days = chart.days;
  const ChartLayout& l = layout_of(chart);
  const int s = step.sun_span_start, x = step.x, y = l.sun_times_y;
  if (x <= 80 || step.sun_span_day != step.chart_day || days[step.chart_day].sun_all_day) return;
  bgi::setwritemode(bgi::COPY_PUT);
  text_at(CUT_OUT_COLOUR, s + 16, y, clock_text(days[step.chart_day].sunrise));
  text_at(CUT_OUT_COLOUR, x - 24, y, clock_text(days[step.chart_day].sunset));
  text_at(SUN_COLOUR, s - 26, y, "Rise");
  text_at(SUN_COLOUR, x + 16, y, "Set");
  bgi::setwritemode(bgi::XOR_PUT);
}

void column_walk(Chart& chart) {
  const ChartLayout& l = layout_of(chart);
  const ChartRequest& r = chart.request;
  const auto labels = day_labels(r.year, r.month, r.day, r.clock);
  walk_chart(chart.days, chart.start, chart.curve, !chart.redraw_only, [&](const ColumnStep& step) {
    poll_break();
    const int x = step.x;
    // Columns count from 1 and the labels from 0, so column 1 fills entry 0.
    chart.column_time_labels[x - 1] = column_time_label(step.hour, step.minute);
    // The axis marks come before this column's bands: they are copied, and drawn later they would
    // overwrite the bands where the two meet.
    if (step.minute == 0 && step.hour % 2 == 0) hour_marks(chart, step, labels);
    if (step.moon_up) {
      bgi::setcolor(MOON_COLOUR);
      bgi::line(x, l.moon_band_top_y, x, l.moon_band_bottom_y);
    }
    // Comes after the band line, since the black time is written to the left of x, over columns
    // already filled.
    if (step.moon_span_closed) moon_span_texts(chart, step);
    if (step.sun_up) {
      bgi::setcolor(SUN_COLOUR);
      bgi::line(x, l.sun_band_top_y, x, l.sun_band_bottom_y);
    }
    if (step.sun_span_closed) sun_span_texts(chart, step);
  }, r.clock);
}

void value_scale_draw(const Chart& chart) {
  const ChartLayout& l = layout_of(chart);
  const float value_scale = l.value_scale_x100 / 100.0f;
  bgi::setcolor(SCALE_COLOUR);
  small_style(chart);
  bgi::settextjustify(bgi::LEFT_TEXT, bgi::TOP_TEXT);
  bgi::outtextxy(4, l.best_label_y, "Best");
  for (int i = 0; i < 8; ++i) {
    char label[16];
    std::snprintf(label, sizeof label, "%2.1f", 100 - 12.5 * i);
    // The fifth label (i = 4) reads 100 - 50 = 50.0 and its factor is 100 - 100 = 0, so
    // value_zero_y is the row of 50.0, not of 0. Each step of 12.5 in the label is 25 units in the
    // position.
    const float y = (100 - 25 * i) * value_scale + l.value_zero_y;
    bgi::outtextxy(3, static_cast<int>(y), label);
  }
  if (!chart.species_table_hidden) species_table_draw(chart);
  centred();
}

// Each segment's end point keeps its old colour until the next segment,
// which starts there, covers it; only the last point keeps it for good.
void curve_draw(const Chart& chart) {
  const ChartLayout& l = layout_of(chart);
  const Curve& curve = chart.curve;
  bgi::setcolor(CURVE_COLOUR);
  bgi::setwritemode(bgi::COPY_PUT);
  // Starting on the base line makes the first segment a vertical stroke from the base up to the
  // curve's value in column 1.
  bgi::moveto(1, l.curve_base_y);
  for (int x = 1; x <= chart.screen_max_x - 1; ++x) {
    // Curve values are heights in pixels, cut to whole rows: 12.9 puts the point 12 rows above the
    // base.
    const int y = l.curve_base_y - static_cast<int>(std::trunc(curve[x]));
    // Must be read before lineto, which would overwrite the colour to be put back.
    const int old = bgi::getpixel(x, y);
    bgi::lineto(x, y);
    bgi::putpixel(x, y, old);
  }
}

}  // namespace

const ChartLayout& layout_of(const Chart& chart) {
  return chart_layouts[layout_for_height(chart.screen_max_y)];
}

bool cga_layout(const Chart& chart) { return layout_for_height(chart.screen_max_y) == CGA_LAYOUT; }

void small_style(const Chart& chart) {
  if (cga_layout(chart)) {
    // Size 0 hands the stroked font over to the setusercharsize factors, here full width and three
    // quarters of the height.
    set_text_style(bgi::SMALL_FONT, bgi::HORIZ_DIR, 0);
    bgi::setusercharsize(1, 1, 3, 4);
  } else {
    set_text_style(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 1);
  }
}

// Leaves copy mode, the status colour and centred text set. A caller that goes on in XOR mode has
// to switch back itself.
void show_status(const Chart& chart, std::string_view text) {
  poll_break();
  bgi::setwritemode(bgi::COPY_PUT);
  clear_status_band(chart);
  bgi::setcolor(STATUS_COLOUR);
  centred();
  bgi::outtextxy(chart.screen_max_x / 2, layout_of(chart).status_top, text);
}

void clear_status_band(const Chart& chart) {
  const ChartLayout& l = layout_of(chart);
  // Stops one pixel short of each side, so the frame's vertical lines survive.
  bgi::bar(1, l.status_top, chart.screen_max_x - 1, l.status_bottom);
}

void clear_readout_box(const Chart& chart) {
  // With a right edge of 639 this covers columns 573 to 637 and rows 18 to 25. "Working" in the
  // 8x8 font is 56 pixels wide and centred on 605, so it fits inside.
  bgi::bar(chart.screen_max_x - 66, 18, chart.screen_max_x - 2, 25);
}

// For work that can be left at once on a break. The event search calls toggle_working_sign
// directly, because its callback reports a break by returning false.
void working_toggle(Chart& chart) {
  poll_break();
  toggle_working_sign(chart);
}

void toggle_working_sign(Chart& chart) {
  bgi::setcolor(CURSOR_COLOUR);
  if (chart.working_shown) {
    // Text is always copied, never XORed, so writing the sign a second time would not remove it;
    // the box has to be erased.
    clear_readout_box(chart);
    chart.working_shown = false;
  } else {
    centred();
    bgi::outtextxy(chart.screen_max_x - 34, 18, "Working");
    chart.working_shown = true;
  }
}

ChartPicture screen_picture() {
  const platform::GraphicsScreen& g = platform::graphics();
  return ChartPicture{g.width, g.height, g.bios_mode, g.pixels};
}

ChartResult draw_prediction_chart(Chart& chart) {
  chart_header(chart);
  const ChartLayout& l = layout_of(chart);
  centred();
  text_at(MOON_COLOUR, 58, l.moon_label_y, "MOON");
  text_at(MOON_COLOUR, 582, l.moon_label_y, "MOON");
  text_at(SUN_COLOUR, 54, l.sun_times_y, "SUN");
  text_at(SUN_COLOUR, 586, l.sun_times_y, "SUN");
  // Needed before the walk, whose helpers only restore XOR mode after their own copying.
  bgi::setwritemode(bgi::XOR_PUT);
  column_walk(chart);
  value_scale_draw(chart);
  show_status(chart, "Computing and Smoothing Fishing Prediction Curve ...");
  if (!chart.redraw_only) smooth_curve(chart.curve, l.curve_full_scale, [&] { working_toggle(chart); });
  // Drawn after the smoothing, and copied over the bands and the scale already on the screen.
  curve_draw(chart);
  clear_status_band(chart);
  return ChartResult{chart.days, chart.curve, screen_picture()};
}

ChartResult draw_chart_picture(const ChartRequest& request, bool with_cursor) {
  Chart chart{request};
  enter_chart_graphics(chart);
  ChartResult made = draw_prediction_chart(chart);
  if (with_cursor) {
    cursor_start(chart);
    // The picture in made was taken before the cursor appeared, so it is taken again, while the
    // graphics screen is still up.
    made.picture = screen_picture();
  }
  leave_graphics_mode();
  return made;
}

void run_prediction_chart(Chart& chart) {
  for (;;) {
    draw_prediction_chart(chart);
    if (chart_key_loop(chart) != KeyLoopEnd::Redraw) break;
  }
  // Reached only when the key loop ends with something other than Redraw; a ChartAbort thrown from
  // the drawing passes it by.
  chart.column_time_labels = {};
}

}  // namespace chart

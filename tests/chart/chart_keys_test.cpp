#include "chart/chart_keys.h"

#include <gtest/gtest.h>

#include "chart/chart_drawing.h"
#include "chart/graphics_mode.h"
#include "chart/prediction_model.h"
#include "chart_fixture.h"
#include "screen/keyboard.h"

namespace {

using namespace chart_test;
namespace hl = platform::headless;

constexpr int CTRL_LEFT = 115, CTRL_RIGHT = 116, UP = 72, DOWN = 80, HOME = 71, F1 = 59;

// The read-out at the top right, or "" when the box is empty.
std::string readout() {
  for (const auto& t : platform::graphics().texts)
    if (t.y == 18 && t.x + t.width / 2 == 639 - 34) return t.text;
  return "";
}

bool shown(std::string_view text) {
  for (const auto& t : platform::graphics().texts)
    if (t.text == text) return true;
  return false;
}

// Draws Pierre's chart for 2 January, then runs its key loop on keys queued
// by script (called once the chart waits); returns how the loop ended.
chart::KeyLoopEnd keys(const std::function<void()>& script) {
  draw(PIERRE, 0, 2);
  bool queued = false;
  hl::machine().on_wait = [&] {
    if (!queued) script();
    queued = true;
  };
  const auto end = chart::chart_key_loop(chart_test::chart);
  hl::machine().on_wait = nullptr;
  return end;
}

TEST(ChartKeys, CursorMovesWithinItsBoundsAndShowsTheTime) {
  struct Case {
    std::vector<int> ext;  // extended keys, then Esc
    int column;
    std::string readout;
  };
  const Case cases[] = {
      {{}, 638, ""},                                  // at start no read-out
      {{77}, 638, ""},                                // Right at 638 does nothing
      {{75}, 637, "7:36"},                            // the first move shows the time
      {{75, 77}, 638, ""},                            // back at 638: the box stays empty
      {{CTRL_LEFT}, 628, "6:42"},
      {{CTRL_LEFT, CTRL_RIGHT}, 628, "6:42"},         // Ctrl-Right from 628 does nothing
      {{CTRL_LEFT, CTRL_LEFT, 77, CTRL_RIGHT, CTRL_RIGHT}, 629, "6:48"},  // nor from 629
  };
  for (const auto& c : cases) {
    const auto end = keys([&] {
      for (int e : c.ext) hl::ext(e);
      hl::key(27);
    });
    EXPECT_EQ(end, chart::KeyLoopEnd::Leave);
    EXPECT_EQ(chart_test::chart.cursor_column, c.column);
    EXPECT_EQ(readout(), c.readout);
  }
}

TEST(ChartKeys, LeftEdgeBounds) {
  keys([] {
    for (int i = 0; i < 65; ++i) hl::ext(CTRL_LEFT);  // stops at 8: 11 or less does nothing
    hl::key(27);
  });
  EXPECT_EQ(chart_test::chart.cursor_column, 8);
  EXPECT_EQ(readout(), "16:42");
  keys([] {
    for (int i = 0; i < 700; ++i) hl::ext(75);  // stops at 1
    hl::key(27);
  });
  EXPECT_EQ(chart_test::chart.cursor_column, 1);
  EXPECT_EQ(readout(), "16:00");
}

TEST(ChartKeys, CursorLineIsXoredAcrossThePlot) {
  draw(PIERRE, 0, 2);
  const auto& l = chart::layout_of(chart_test::chart);
  const int y = (l.plot_top_y + l.value_zero_y) / 2;
  const int before = pixel(400, y);
  chart_test::chart.cursor_column = 401;
  chart::move_cursor(chart_test::chart, -1);  // erases a line at 401 that was never drawn: draws it
  EXPECT_NE(pixel(400, y), before);
  chart::move_cursor(chart_test::chart, +1);
  chart::move_cursor(chart_test::chart, -1);
  EXPECT_NE(pixel(400, y), before);
  chart::move_cursor(chart_test::chart, +1);
  EXPECT_EQ(pixel(400, y), before);  // XOR twice restores
}

TEST(ChartKeys, EveryOtherKeyLeaves) {
  for (int k : {27, 13, int('x'), int(' ')}) {
    chart_test::chart.redraw_only = true;
    EXPECT_EQ(keys([&] { hl::key(k); }), chart::KeyLoopEnd::Leave) << k;
    EXPECT_FALSE(chart_test::chart.redraw_only) << k;
  }
  for (int e : {UP, HOME, F1}) EXPECT_EQ(keys([&] { hl::ext(e); }), chart::KeyLoopEnd::Leave) << e;
}

TEST(ChartKeys, MouseMotionMovesByTheRawCountAndAButtonLeaves) {
  // What one move reports, measured on its own.
  hl::reset();
  screen::mouse_setup(0x55);
  hl::mouse_move_to(0, 0);
  platform::key_available();
  screen::mouse_motion();
  hl::mouse_move_to(0, 1);
  platform::key_available();
  const int dx = screen::mouse_motion().dx;
  screen::mouse_event.mask = 0;
  ASSERT_GT(dx, 0);

  select(PIERRE, 0, 2);
  enter(platform::Adapter::Vga);
  screen::mouse_setup(0x55);
  hl::mouse_move_to(0, 1);  // gathered before the loop: discarded
  platform::key_available();
  chart::draw_prediction_chart(chart_test::chart);
  bool queued = false;
  hl::machine().on_wait = [&] {
    if (queued) return;
    queued = true;
    hl::mouse_move_to(0, 0);  // back left by one cell
    hl::mouse_release(0, 0, 0);
  };
  screen::mouse_event.mask = 0;
  EXPECT_EQ(chart::chart_key_loop(chart_test::chart), chart::KeyLoopEnd::Leave);
  hl::machine().on_wait = nullptr;
  EXPECT_EQ(chart_test::chart.cursor_column, 638 - dx);
}

// run_chart: each time the chart waits, the next step looks at the screen
// and queues keys.
TEST(ChartKeys, TableToggleRedrawsWithoutRecomputing) {
  std::vector<std::uint8_t> first;
  chart::Curve curve{};
  run_chart({
      [&] {
        first = platform::graphics().pixels;
        // Column 0 of the curve is never drawn: a new computation would set it.
        chart_test::chart.curve[0] = -99;
        curve = chart_test::chart.curve;
        EXPECT_TRUE(shown("Largemouth Bass"));
        hl::ext(75);
        hl::key('T');
      },
      [&] {
        EXPECT_FALSE(shown("Largemouth Bass"));
        EXPECT_NE(platform::graphics().pixels, first);
        EXPECT_EQ(chart_test::chart.curve, curve);
        EXPECT_EQ(chart_test::chart.cursor_column, 638);  // the cursor is back at the start
        hl::key('t');
      },
      [&] {
        EXPECT_TRUE(shown("Largemouth Bass"));
        EXPECT_EQ(platform::graphics().pixels, first);  // the chart as it was
        EXPECT_EQ(chart_test::chart.curve, curve);
        hl::key(27);
      },
  });
  EXPECT_EQ(chart_test::chart.curve[0], -99);
  EXPECT_FALSE(chart_test::chart.redraw_only);
}

TEST(ChartKeys, PrinterNotReadyBlinksThenPAsksAgainAndAnotherKeyLeaves) {
  long slept = 0;
  run_chart({
      [&] {
        slept = hl::machine().slept_ms;
        hl::key('p');
      },
      [&] {
        // Five blinks of 200 + 500 ms, then two seconds of the request.
        EXPECT_EQ(hl::machine().slept_ms - slept, 5 * 700 + 2000);
        slept = hl::machine().slept_ms;
        hl::key('P');
      },
      [&] {
        EXPECT_EQ(hl::machine().slept_ms - slept, 5 * 700 + 2000);
        slept = hl::machine().slept_ms;
        // The wait reads an extended key as its scan code: Down is 80, 'P'.
        hl::ext(DOWN);
      },
      [&] {
        EXPECT_EQ(hl::machine().slept_ms - slept, 5 * 700 + 2000);
        slept = hl::machine().slept_ms;
        hl::key('p');
      },
      [&] {
        EXPECT_EQ(hl::machine().slept_ms - slept, 5 * 700 + 2000);
        hl::ext(UP);  // scan code 72, 'H': leaves
      },
  });
}

}  // namespace

#include "chart/graphics_mode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chart/chart_keys.h"
#include "chart_fixture.h"

namespace {

using namespace chart_test;
namespace hl = platform::headless;

TEST(GraphicsMode, EntryRecordsTheScreenForEachAdapter) {
  struct Case {
    platform::Adapter adapter;
    int max_y, bios_mode;
  };
  const Case cases[] = {
      {platform::Adapter::Vga, 479, 18},
      {platform::Adapter::Ega, 349, 16},
      {platform::Adapter::Cga, 199, 6},
  };
  for (const auto& c : cases) {
    chart_test::chart.species_table_hidden = chart_test::chart.redraw_only = true;
    enter(c.adapter);
    EXPECT_EQ(chart_test::chart.screen_max_x, 639);
    EXPECT_EQ(chart_test::chart.screen_max_y, c.max_y);
    EXPECT_EQ(chart_test::chart.text_height, 8);
    EXPECT_EQ(chart_test::chart.graph_status, 0);
    EXPECT_FALSE(chart_test::chart.species_table_hidden);
    EXPECT_FALSE(chart_test::chart.redraw_only);
    EXPECT_TRUE(platform::graphics().active);
    EXPECT_EQ(platform::graphics().bios_mode, c.bios_mode);
    chart::leave_graphics_mode();
    EXPECT_FALSE(platform::graphics().active);
  }
}

TEST(GraphicsMode, NoAdapterIsTheFatalGraphicsError) {
  hl::reset();
  bgi::reset_library();
  platform::set_adapter(platform::Adapter::None);
  try {
    chart::enter_graphics_mode(chart_test::chart);
    FAIL() << "graphics started without an adapter";
  } catch (const chart::GraphicsFatal& e) {
    EXPECT_EQ(e.message, std::string(" Graphics System Error: ") +
                             bgi::grapherrormsg(bgi::GR_NOT_DETECTED) + "\n");
  }
  EXPECT_NE(chart_test::chart.graph_status, 0);
  EXPECT_FALSE(platform::graphics().active);
}

TEST(GraphicsMode, RefusedTextStyleClosesGraphicsFirst) {
  enter(platform::Adapter::Vga);
  EXPECT_THROW(chart::set_text_style(7, 0, 1), chart::GraphicsFatal);
  EXPECT_FALSE(platform::graphics().active);
}

// A headless PC whose user presses Ctrl-Break at the n-th look at the
// keyboard, wherever the chart then is.
struct BreakAtPoll : hl::HeadlessFrontEnd {
  int polls = 0, break_at = 0;
  void poll(int timeout_ms) override {
    if (timeout_ms == 0 && ++polls == break_at) platform::push_break();
    if (timeout_ms == -1) platform::push_break();  // while the chart waits for a key
    hl::HeadlessFrontEnd::poll(timeout_ms);
  }
};

// The screen of a chart of Pierre for 2 January, as it waits for its first
// key (the chart is then left with Esc).
std::vector<std::uint8_t> chart_at_first_key() {
  std::vector<std::uint8_t> seen;
  hl::machine().on_wait = [&] {
    seen = platform::graphics().pixels;
    hl::key(27);
  };
  chart::show_prediction_chart(chart_test::request(PIERRE, 0, 2));
  hl::machine().on_wait = nullptr;
  return seen;
}

// Ctrl-Break at a polling point: graphics closed, back to the main menu, and
// the next chart as a first one (no "Working" sign left over).
TEST(GraphicsMode, CtrlBreakAtEveryStageReturnsToTheMenu) {
  hl::reset();
  bgi::reset_library();
  const std::vector<std::uint8_t> fresh = chart_at_first_key();
  ASSERT_FALSE(fresh.empty());
  // 1: the first status message; a few: the engine's "Working"; a few
  // hundred: the column walk; more than the chart ever polls: the key loop.
  for (int at : {1, 3, 20, 200, 700, 100000}) {
    select(PIERRE, 0, 2);
    hl::reset();
    bgi::reset_library();
    BreakAtPoll front;
    front.break_at = at;
    platform::set_front_end(&front);
    EXPECT_THROW(chart::show_prediction_chart(chart_test::request(PIERRE, 0, 2)), chart::ChartAbort) << at;
    platform::set_front_end(nullptr);
    EXPECT_FALSE(platform::graphics().active) << at;
    EXPECT_EQ(chart_at_first_key(), fresh) << at;
  }
}

TEST(GraphicsMode, AChartAfterABreakStartsAfreshWithTheTableShown) {
  // What a first chart of the run shows when it waits for its first key.
  select(PIERRE, 0, 2);
  hl::reset();
  bgi::reset_library();
  const std::vector<std::uint8_t> fresh = chart_at_first_key();

  // A chart with the table hidden with 'T', then Ctrl-Break.
  int waits = 0;
  bool hidden = true;
  hl::machine().on_wait = [&] {
    if (waits++ == 0) {
      hl::key('T');
    } else {
      for (const auto& t : platform::graphics().texts) hidden &= t.text != "Largemouth Bass";
      platform::push_break();
    }
  };
  EXPECT_THROW(chart::show_prediction_chart(chart_test::request(PIERRE, 0, 2)), chart::ChartAbort);
  EXPECT_TRUE(hidden);

  // The next chart is computed and drawn as the first one was.
  bool table = false;
  std::vector<std::uint8_t> after;
  hl::machine().on_wait = [&] {
    for (const auto& t : platform::graphics().texts) table |= t.text == "Largemouth Bass";
    after = platform::graphics().pixels;
    hl::key(27);
  };
  chart::show_prediction_chart(chart_test::request(PIERRE, 0, 2));
  hl::machine().on_wait = nullptr;
  EXPECT_TRUE(table);
  ASSERT_FALSE(fresh.empty());
  EXPECT_EQ(after, fresh);
}

}  // namespace

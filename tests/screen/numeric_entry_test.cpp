#include "screen/numeric_entry.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "screen/windows.h"
#include "screen_compare.h"

namespace screen_test {
namespace {

constexpr int FIELD_ATTR = 0x6F;  // white on brown

// A window with a 3-digit field at inside (0, 5), and input scripted step
// by step: each step runs when the field waits for a key.
class NumericPrompt : public Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    hl::machine().on_wait = [this] {
      if (steps_.empty()) return;
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
    };
    screen::text_attr(0x70);
    w_ = screen::window_open(5, 10, 7, 50, 2);
    field_ = {w_, 0, 5, 3, FIELD_ATTR};
  }
  void TearDown() override {
    hl::machine().on_wait = nullptr;
    Toolkit::TearDown();
  }
  void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  bool script_done() const { return steps_.empty(); }

  int w_ = -1;
  screen::NumberField field_;

 private:
  std::deque<std::function<void()>> steps_;
};

TEST_F(NumericPrompt, TypedValuesAgainstTheRange) {
  struct Case {
    const char* what;
    std::string keys;  // '\x01' stands for the Up arrow
    int max, result, value, beeps;
  };
  const Case cases[] = {
      {"in range", "7\r", 10, 1, 7, 0},
      {"Enter alone takes the start value", "\r", 50, 1, 42, 0},
      {"out of range, then in range", "12\r10\r", 10, 1, 10, 0},
      {"below the range, then Esc", "4\r\x1b", 10, 0, -1, 0},
      {"Esc at once", "\x1b", 10, 0, -1, 0},
      {"a fourth digit", "1234\b\b\b9\r", 10, 1, 9, 1},
      {"arrows and letters do nothing here", "\x01M8\r", 10, 1, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hl::machine().beeps.clear();
    then([keys = c.keys] {
      for (char k : keys) {
        if (k == '\x01') {
          hl::ext(72);
        } else {
          hl::key(static_cast<unsigned char>(k));
        }
      }
    });
    int value = -1;
    EXPECT_EQ(screen::numeric_prompt(field_, value, 5, c.max, 42), c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(static_cast<int>(hl::machine().beeps.size()), c.beeps);
    EXPECT_TRUE(script_done());
  }
}

TEST_F(NumericPrompt, FieldCellsAndCaption) {
  then([this] {
    // The field: 3 cells in white on brown showing the start value, the cursor at its start.
    const e2e::ExpectedScreen field = e2e::with_rows(e2e::FRESH_SCREEN, {
        {5, "          ╒═══════════════════════════════════════╕                             ",
         "ssssssssssmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmsssssssssssssssssssssssssssss"},
        {6, "          │     8                                 │                             ",
         "ssssssssssmmmmmmeeemmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmsssssssssssssssssssssssssssss"},
        {7, "          ╘═══════════════════════════════════════╛                             ",
         "ssssssssssmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmsssssssssssssssssssssssssssss"},
    });
    EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), field));
    int row = 0, col = 0;
    platform::bios_get_cursor(row, col);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(col, 16);
    hl::type("2");
  });
  then([] {
    EXPECT_EQ(hl::row_text(6, 16, 3), "2  ");  // the first digit blanks the field
    hl::type("0\r");
  });
  then([] {
    // Asked again from the start value, the caption in the double frame.
    const e2e::ExpectedScreen rejected = e2e::with_rows(e2e::FRESH_SCREEN, {
        {5, "          ╒═══════════════════════════════════════╕                             ",
         "ssssssssssmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmsssssssssssssssssssssssssssss"},
        {6, "          │     8                                 │                             ",
         "ssssssssssmmmmmmeeemmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmsssssssssssssssssssssssssssss"},
        {7, "          ╘═════════ Out of Range, Rekey ═════════╛                             ",
         "ssssssssssmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmsssssssssssssssssssssssssssss"},
    });
    EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), rejected));
    hl::type("9\b\b\b");  // Backspace past the first digit does nothing
  });
  then([] {
    EXPECT_EQ(hl::row_text(6, 16, 3), "   ");
    hl::type("6\r");
  });
  int value = 0;
  EXPECT_EQ(screen::numeric_prompt(field_, value, 5, 10, 8), 1);
  EXPECT_EQ(value, 6);
  // The entry after the rejected one redrew the frame single-line, without the caption.
  const e2e::ExpectedScreen accepted = e2e::with_rows(e2e::FRESH_SCREEN, {
      {5, "          ┌───────────────────────────────────────┐                             ",
       "ssssssssssmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmsssssssssssssssssssssssssssss"},
      {6, "          │     6                                 │                             ",
       "ssssssssssmmmmmmeeemmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmsssssssssssssssssssssssssssss"},
      {7, "          └───────────────────────────────────────┘                             ",
       "ssssssssssmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmsssssssssssssssssssssssssssss"},
  });
  EXPECT_TRUE(e2e::screen_is(e2e::headless_screen(), accepted));
}

TEST_F(NumericPrompt, NothingAskedWhenTheRangeIsOneValue) {
  int value = 0;
  EXPECT_EQ(screen::numeric_prompt(field_, value, 7, 7, 3), 1);
  EXPECT_EQ(value, 3);
}

// A field that hands its arrows on: a counter stands for the date dialog's
// calendar, stepping by 1 left and right and by 10 up and down.
TEST_F(NumericPrompt, ArrowsStepAValueShownElsewhere) {
  struct Case {
    const char* what;
    std::vector<int> keys;  // negative: an extended key's scan code
    int result, value;
    std::vector<int> steps;  // the directions handed on, in order
  };
  const int up = -72, right = -77, down = -80;
  const Case cases[] = {
      {"Enter alone takes the value stepped to", {right, right, down, '\r'}, 1, 23,
       {screen::NO_STEP, screen::STEP_RIGHT, screen::STEP_RIGHT, screen::STEP_DOWN}},
      {"the plain letters step too", {'M', 'H', '\r'}, 1, 2,
       {screen::NO_STEP, screen::STEP_RIGHT, screen::STEP_UP}},
      {"digits typed after the arrows win", {right, '7', '\r'}, 1, 7,
       {screen::NO_STEP, screen::STEP_RIGHT}},
      {"an arrow drops the digits typed before it", {'7', right, '\r'}, 1, 12,
       {screen::NO_STEP, screen::STEP_RIGHT}},
      {"out of the steps' range, then Esc", {'9', '9', '\r', '\x1b'}, 0, -1,
       {screen::NO_STEP, screen::NO_STEP}},
      {"a rejected entry keeps the value stepped to", {up, '9', '9', '\r', '\r'}, 1, 1,
       {screen::NO_STEP, screen::STEP_UP, screen::NO_STEP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int shown = 11;
    std::vector<int> handed;
    const screen::FieldSteps steps{
        [&](int direction) {
          handed.push_back(direction);
          if (direction == screen::STEP_RIGHT) shown += 1;
          if (direction == screen::STEP_LEFT) shown -= 1;
          if (direction == screen::STEP_DOWN) shown += 10;
          if (direction == screen::STEP_UP) shown -= 10;
        },
        [&] { return shown; },
        [](int v) { return v >= 1 && v <= 40; }};
    screen::NumberField field = field_;
    field.steps = &steps;
    then([keys = c.keys] {
      for (int k : keys) {
        if (k < 0) {
          hl::ext(-k);
        } else {
          hl::key(k);
        }
      }
    });
    int value = -1;
    // min and max of 50 .. 60 would refuse every value here: the steps decide.
    EXPECT_EQ(screen::numeric_prompt(field, value, 50, 60, 11), c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(handed, c.steps);
    EXPECT_TRUE(script_done());
  }
}

}  // namespace
}  // namespace screen_test

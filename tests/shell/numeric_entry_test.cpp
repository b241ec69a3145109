/*
 * Types into the numeric prompt and checks its return value, the number it stores, its beeps and
 * the look of its field. The fixture opens one window for the prompt to write in, and the input is
 * queued with then() before the call. A return of 1 means a number was taken and 0 that Esc ended
 * the entry, while a rejected number keeps the same call asking.
 */
#include "shell/numeric_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/windows.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

class NumericPrompt : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Set before the window opens, so the cells beside the field are 0x70 and the field's own 0x6F
    // can be told from them.
    screen::text_attr(0x70);
    w_ = screen::window_open(5, 10, 7, 50, 2);
  }
  int w_ = -1;
};

TEST_F(NumericPrompt, TypedValuesAgainstTheRange) {
  struct Case {
    const char* what;
    std::string keys;  // '\x01' stands for the Up arrow
    int max, result, value, beeps;
  };
  // The range starts at 5 and the start value is 42, which fits only the case with maximum 50. In
  // the fourth-digit case the 4 is refused with a beep, three Backspaces clear 123, and 9 is
  // taken. After Esc the value is still the -1 it had before the call.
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
    // The cases share one machine, so the beeps of the last case would be counted again.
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
    // Row 0 and column 5 count from inside the frame: with the window at 5, 10 the field starts at
    // screen row 5+1+0 = 6 and column 10+1+5 = 16.
    EXPECT_EQ(shell::numeric_prompt(w_, 0, 5, 3, value, 5, c.max, 42, false),
              c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(static_cast<int>(hl::machine().beeps.size()), c.beeps);
    EXPECT_TRUE(script_done());
  }
}

TEST_F(NumericPrompt, FieldCellsAndCaption) {
  then([this] {
    // The field: 3 cells in white on brown showing the start value, the cursor at its start.
    EXPECT_EQ(hl::row_text(6, 16, 3), "8  ");
    EXPECT_EQ(hl::attr_at(6, 16), 0x6F);
    EXPECT_EQ(hl::attr_at(6, 18), 0x6F);
    EXPECT_EQ(hl::attr_at(6, 19), 0x70);
    int row = 0, col = 0;
    platform::bios_get_cursor(row, col);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(col, 16);
    hl::type("2");
  });
  then([] {
    EXPECT_EQ(hl::row_text(6, 16, 3), "2  ");  // the first digit blanks the field
    // Completes 20, which is above the maximum of 10.
    hl::type("0\r");
  });
  then([] {
    EXPECT_NE(hl::row_text(7, 10, 41).find(" Out of Range, Rekey "), std::string::npos);
    EXPECT_EQ(hl::char_at(5, 10), 213);
    hl::type("9\b\b\b");  // Backspace past the first digit does nothing
  });
  then([] {
    EXPECT_EQ(hl::row_text(6, 16, 3), "   ");
    hl::type("6\r");
  });
  int value = 0;
  EXPECT_EQ(shell::numeric_prompt(w_, 0, 5, 3, value, 5, 10, 8, false), 1);
  EXPECT_EQ(value, 6);
  // The entry after the rejected one redrew the frame single-line, without the caption.
  EXPECT_EQ(hl::char_at(5, 10), 218);
  EXPECT_EQ(hl::row_text(7, 10, 41).find("Rekey"), std::string::npos);
}

TEST_F(NumericPrompt, NothingAskedWhenTheRangeIsOneValue) {
  int value = 0;
  // No step is queued: with equal bounds the prompt returns the start value as given, here 3,
  // without comparing it to the bound of 7.
  EXPECT_EQ(shell::numeric_prompt(w_, 0, 5, 3, value, 7, 7, 3, false), 1);
  EXPECT_EQ(value, 3);
}

}  // namespace
}  // namespace shell_test

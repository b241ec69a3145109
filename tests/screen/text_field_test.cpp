/*
 * Checks editing in a one-line text field and the one-key question box on the headless platform.
 * Input is either queued in full before the call or fed from the on_wait hook, which runs when the
 * call waits for a key and so lets a test look at the screen in the middle of an edit. The machine
 * and the toolkit are global, so both are reset before and after each test.
 */
#include "screen/text_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace screen {
namespace {

namespace hl = platform::headless;

constexpr int UP = 72, LEFT = 75, RIGHT = 77, INS = 82, DEL = 83, ALT_X = 45, ALT_D = 32, F1 = 59;

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::reset();
    screen::toolkit_reset();
    // Frame rows 11 and 13 leave a single inside row, screen row 12; the inside starts at column
    // 11, one right of the left edge.
    w_ = screen::window_open(11, 10, 13, 70, 2);
  }
  void TearDown() override {
    hl::reset();
    screen::toolkit_reset();
  }
  int w_ = -1;
};

// A key script: plain keys as characters, extended keys by scan code.
struct Key {
  // A character, a scan code when extended is set, or KEY_PASTE, in which case pasted holds the
  // text and extended plays no part.
  int code;
  bool extended = false;
  std::string pasted = {};
};
Key ext(int scan) { return {scan, true}; }
Key paste(const std::string& s) { return {KEY_PASTE, false, s}; }
std::vector<Key> text(const std::string& s) {
  std::vector<Key> keys;
  for (char c : s) keys.push_back({static_cast<unsigned char>(c)});
  return keys;
}
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// There is no overload for two lone keys, so a script that begins with one spells out a
// std::vector<Key> first.
std::vector<Key> operator+(std::vector<Key> a, Key b) {
  a.push_back(b);
  return a;
}

// For example, abc leaves the cursor at 3 and two Lefts bring it to 1: X then overwrites b and
// gives aXc, while Ins before the X makes it go in between, aXbc. Every script ends with a key
// that ends the edit.
TEST_F(TextFieldTest, Editing) {
  const Key enter{13}, esc{27}, bs{8};
  struct Case {
    const char* what;
    std::string initial;
    int width;
    std::vector<Key> keys;
    std::string result;
    // 0 after Enter, 27 after Esc, or the scan code of an extended key that ends the edit, such as
    // UP.
    int status;
    int beeps;
  } cases[] = {
      {"untouched", "....................", 20, {enter}, "....................", 0, 0},
      {"first key empties", "....................", 20, text("abc") + enter, "abc", 0, 0},
      {"Esc keeps the text", "init", 20, text("ab") + esc, "ab", 27, 0},
      {"Backspace first empties", "init", 20, std::vector<Key>{bs, enter}, "", 0, 0},
      {"Backspace at the end", "", 20, text("abc") + bs + enter, "ab", 0, 0},
      {"Backspace inside alerts", "", 20, text("abc") + ext(LEFT) + bs + enter, "abc", 0, 1},
      {"overwrite", "", 20, text("abc") + ext(LEFT) + ext(LEFT) + text("X") + enter, "aXc", 0, 0},
      {"insert", "", 20, text("abc") + ext(LEFT) + ext(LEFT) + ext(INS) + text("X") + enter, "aXbc",
       0, 0},
      {"full field alerts", "", 3, text("abcd") + enter, "abc", 0, 1},
      {"insert into a full field drops the last", "", 3,
       text("abc") + ext(LEFT) + ext(LEFT) + ext(LEFT) + ext(INS) + text("X") + enter, "Xab", 0, 0},
      {"Del", "", 20, text("abc") + ext(LEFT) + ext(LEFT) + ext(DEL) + enter, "ac", 0, 0},
      {"Alt-X empties", "init", 20, text("ab") + ext(ALT_X) + text("z") + enter, "z", 0, 0},
      {"Alt-D restores, then the next key empties again", "init", 20,
       text("ab") + ext(ALT_D) + text("q") + enter, "q", 0, 0},
      {"Alt-D then Enter", "init", 20, text("ab") + ext(ALT_D) + enter, "init", 0, 0},
      {"moving first keeps the text", "abc", 20, std::vector<Key>{ext(RIGHT)} + text("X") + enter,
       "aXc", 0, 0},
      {"Right stops at the end", "ab", 20,
       std::vector<Key>{ext(RIGHT), ext(RIGHT), ext(RIGHT)} + text("c") + enter, "abc", 0, 0},
      {"other extended keys change nothing", "init", 20, std::vector<Key>{ext(F1)} + text("X") + enter,
       "X", 0, 0},
      {"control characters alert", "", 20, text("a\x01") + enter, "a", 0, 1},
      {"an exit key", "", 20, text("ab") + ext(UP), "ab", UP, 0},
      {"a paste empties an untouched field", "init", 20, std::vector<Key>{paste("Lake Erie"), enter}, "Lake Erie", 0, 0},
      {"a paste goes in at the cursor", "", 20,
       text("ab") + ext(LEFT) + ext(INS) + paste("XY") + enter, "aXYb", 0, 0},
      {"a paste longer than the field is cut, with one signal", "", 5,
       text("ab") + paste(std::string(1 << 20, 'w')) + enter, "abwww", 0, 1},
      {"controls in a paste are left out", "", 20, std::vector<Key>{paste("a\x01\x1b" "b"), enter}, "ab", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Run again for each case, so that beeps, leftover keys and the window of one case do not
    // reach the next.
    SetUp();
    for (const Key& k : c.keys) {
      if (k.code == KEY_PASTE) {
        hl::paste(k.pasted);
      } else if (k.extended) {
        hl::ext(k.code);
      } else {
        hl::key(k.code);
      }
    }
    // Room for the widest field, 20 characters, and the terminator; the garbage would show in the
    // result if the field left dest unwritten.
    char dest[21] = "garbage";
    EXPECT_EQ(text_field(w_, 0, 32, c.width, dest, c.initial), c.status);
    EXPECT_EQ(std::string(dest), c.result);
    EXPECT_EQ(static_cast<int>(hl::machine().beeps.size()), c.beeps);
    EXPECT_FALSE(platform::input_queued()) << "every key was read";
  }
}

// Where no text is asked for, a paste is no input at all: it types nothing
// and rings no bell.
TEST_F(TextFieldTest, APasteOutsideAFieldIsDropped) {
  hl::paste(std::string(1 << 20, 'q'));
  hl::key('y');
  EXPECT_EQ(ask_key("Really?"), 'y');
  EXPECT_TRUE(hl::machine().beeps.empty());
  EXPECT_FALSE(platform::input_queued());
}

TEST_F(TextFieldTest, FieldIsDrawnWithDotsAndTheInsertCursor) {
  std::vector<std::string> shown;
  std::vector<int> cursor_starts;
  int step = 0;
  // Each wait first records the screen and cursor, then queues one step. So shown[0] is the field
  // before any key, and the last entries show it after Ins, just before Enter is queued.
  hl::machine().on_wait = [&] {
    // Screen row 12, inside column 32 is screen column 43.
    shown.push_back(hl::row_text(12, 43, 6));
    int start = 0, end = 0;
    platform::bios_get_cursor_shape(start, end);
    cursor_starts.push_back(start);
    const std::vector<std::function<void()>> script = {
        [] { hl::type("ab"); }, [] { hl::ext(INS); }, [] { hl::key(13); }};
    if (step < static_cast<int>(script.size())) script[static_cast<std::size_t>(step++)]();
  };
  char dest[8];
  text_field(w_, 0, 32, 5, dest, "xy");
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0].substr(0, 5), "xy...");
  EXPECT_EQ(shown.back().substr(0, 5), "ab...");
  // Columns 43 and 47 are the first and last of the 5 cells, so the unfilled ones are coloured
  // too.
  EXPECT_EQ(hl::attr_at(12, 43), FIELD_ATTR);
  EXPECT_EQ(hl::attr_at(12, 47), FIELD_ATTR);
  EXPECT_EQ(cursor_starts.back(), 3) << "insert mode shows the large cursor";
  int start = 0, end = 0;
  platform::bios_get_cursor_shape(start, end);
  EXPECT_NE(start, 3) << "the normal cursor comes back when the field ends";
  EXPECT_STREQ(dest, "ab");
}

TEST_F(TextFieldTest, AskKeyCentresItsWindowAndClosesIt) {
  const std::vector<std::uint8_t> before(platform::video_memory(),
                                         platform::video_memory() + platform::VIDEO_BYTES);
  std::string row;
  hl::machine().on_wait = [&] {
    row = hl::row_text(12);
    hl::key('y');
  };
  EXPECT_EQ(ask_key("Care to add another? Y/n:"), 'y');
  // 25 characters: columns 25 to 52, the text at the first inside column.
  EXPECT_EQ(row.substr(26, 25), "Care to add another? Y/n:");
  // 179 is the single vertical line in code page 437; the cast keeps it from comparing as a
  // negative char.
  EXPECT_EQ(static_cast<unsigned char>(row[25]), 179u);  // the single frame
  EXPECT_EQ(std::vector<std::uint8_t>(platform::video_memory(),
                                      platform::video_memory() + platform::VIDEO_BYTES),
            before);
}

}  // namespace
}  // namespace screen

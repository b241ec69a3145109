#include "screen/keyboard.h"

#include "fixture.h"

namespace {

using namespace screen;
namespace hl = screen_test::hl;

class Keyboard : public screen_test::Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    mouse_setup(0x55);
  }
  static int read(bool use_mouse) {
    int key = -1;
    key_read(key, use_mouse);
    return key;
  }
  // A mouse movement event to an absolute position in virtual pixels.
  static void move_px(int x, int y) { platform::push_mouse(MOUSE_MOVED, 0, x, y); }
};

TEST_F(Keyboard, KeysAndMouseButtons) {
  struct Expect {
    int key;
    bool extended;
  };
  hl::type("a");
  hl::ext(KEY_UP);
  hl::mouse_release(0, 3, 3);  // a left click right after an arrow key
  hl::key(27);
  hl::mouse_release(1, 3, 3);
  hl::ext(59);                 // F1
  hl::mouse_release(2, 3, 3);  // middle button: no key of its own
  hl::key(13);
  const Expect expected[] = {{'a', false}, {KEY_UP, true}, {13, false}, {27, false},
                             {27, false},  {59, true},     {13, false}};
  for (const Expect& e : expected) {
    key_extended = !e.extended;
    EXPECT_EQ(read(true), e.key);
    EXPECT_EQ(key_extended, e.extended) << e.key;
  }
}

TEST_F(Keyboard, MouseMovementAsArrows) {
  // 48 mickeys per 8 pixels: one pixel is 6 mickeys, so 6 pixels pass 30.
  struct Case {
    int dx, dy;  // pixels, in one step from (100, 100)
    int key;
  };
  const Case cases[] = {
      {-6, 0, KEY_LEFT}, {6, 0, KEY_RIGHT}, {0, -6, KEY_UP}, {0, 6, KEY_DOWN},
      {6, 6, KEY_RIGHT},  // horizontal wins
      {-6, -6, KEY_LEFT},
  };
  for (const Case& c : cases) {
    fresh(false);
    mouse_setup(0x55);
    move_px(100, 100);
    move_px(100 + c.dx, 100 + c.dy);
    key_extended = false;
    EXPECT_EQ(read(true), c.key) << c.dx << "," << c.dy;
    EXPECT_TRUE(key_extended);
  }
}

TEST_F(Keyboard, SlowMovementMakesNoKey) {
  // Four steps of one pixel, 6 mickeys each: 24 never passes 30.
  for (int i = 0; i <= 4; ++i) move_px(100 + i, 100);
  hl::type("x");
  EXPECT_EQ(read(true), 'x');
  EXPECT_FALSE(key_extended);
}

TEST_F(Keyboard, MovementSumsWithinOneCall) {
  // Six one-pixel steps add up to 36 mickeys within the same call.
  for (int i = 0; i <= 6; ++i) move_px(100, 100 - i);
  hl::type("x");
  EXPECT_EQ(read(true), KEY_UP);
  EXPECT_EQ(read(true), 'x');
}

TEST_F(Keyboard, MovementIgnoredWithoutUseMouse) {
  move_px(100, 100);
  move_px(200, 100);
  hl::type("k");
  EXPECT_EQ(read(false), 'k');
}

TEST_F(Keyboard, CombinedConditionsAreNeither) {
  platform::push_mouse(MOUSE_MOVED | MOUSE_LEFT_UP, 0, 10, 10);
  hl::type("z");
  EXPECT_EQ(read(true), 'z');
}

TEST_F(Keyboard, WaitingBlocksInThePlatform) {
  int waits = 0;
  hl::machine().on_wait = [&] {
    ++waits;
    if (waits == 1) platform::push_break();  // Ctrl-Break means nothing here
    if (waits == 2) hl::type("q");
  };
  EXPECT_EQ(read(true), 'q');
  EXPECT_EQ(waits, 2);
  EXPECT_GE(hl::machine().presents, 1) << "the screen is shown before waiting";
}

// A reader that does not ask for pastes never sees one: all those ahead of
// a key are dropped at the first look for it, and one that comes while a
// key is waited for is dropped too.
TEST_F(Keyboard, PastesNobodyAsksForAreDropped) {
  hl::paste("one");
  hl::paste("two");
  hl::type("a");
  EXPECT_TRUE(platform::key_available());
  EXPECT_EQ(platform::key_get(), 'a');
  int waits = 0;
  hl::machine().on_wait = [&] {
    if (++waits == 1) hl::paste("three");
    else hl::type("b");
  };
  EXPECT_EQ(platform::key_get(), 'b');
  EXPECT_EQ(waits, 2);
  EXPECT_FALSE(platform::paste_take());
}

TEST_F(Keyboard, NoMouseDriver) {
  fresh(false);
  hl::machine().mouse_present = false;
  EXPECT_FALSE(mouse_setup(0x55));
  hl::mouse_release(0, 1, 1);
  hl::type("n");
  EXPECT_EQ(read(true), 'n') << "a click never reaches the program";
}

TEST_F(Keyboard, SetupRemovalAndCallback) {
  mouse_setup(0);
  hl::mouse_release(0, 1, 1);
  hl::type("r");
  EXPECT_EQ(read(true), 'r') << "the handler is removed";

  mouse_on_event(4, 1, 16, 24);
  EXPECT_EQ(mouse_event.mask, 4);
  EXPECT_EQ(mouse_event.buttons, 1);
  EXPECT_EQ(mouse_event.x, 16);
  EXPECT_EQ(mouse_event.y, 24);
}

TEST_F(Keyboard, AlertSound) {
  alert_sound();
  ASSERT_EQ(hl::machine().beeps.size(), 1u);
  EXPECT_EQ(hl::machine().beeps[0].frequency, 33000);
  EXPECT_EQ(hl::machine().beeps[0].duration_ms, 100);
}

}  // namespace

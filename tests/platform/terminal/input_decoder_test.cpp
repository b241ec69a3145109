#include "platform/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::terminal::extended_key_event;
using platform::terminal::InputDecoder;
using platform::terminal::InputEvent;
using platform::terminal::key_event;

InputEvent mouse(std::uint16_t mask, std::uint16_t buttons, int x, int y) {
  InputEvent e;
  e.kind = InputEvent::Kind::Mouse;
  e.mask = mask;
  e.buttons = buttons;
  e.x = x;
  e.y = y;
  return e;
}

std::string describe(const std::vector<InputEvent>& events) {
  std::string s;
  for (const auto& e : events) {
    if (e.kind == InputEvent::Kind::Break) s += "[break]";
    else if (e.kind == InputEvent::Kind::Mouse)
      s += "[mouse " + std::to_string(e.mask) + " b" + std::to_string(e.buttons) + " " + std::to_string(e.x) + "," +
           std::to_string(e.y) + "]";
    else if (e.count == 2) s += "[0 " + std::to_string(e.bytes[1]) + "]";
    else s += "[" + std::to_string(e.bytes[0]) + "]";
  }
  return s;
}

std::vector<InputEvent> decode(const char* term, const std::string& bytes) {
  InputDecoder d(term);
  d.push(bytes);
  auto out = d.take();
  auto rest = d.flush();
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

struct KeyCase {
  const char* what;
  std::string bytes;
  std::vector<InputEvent> expected;
};

TEST(InputDecoder, KeysBecomeDosCodes) {
  const KeyCase cases[] = {
      {"letters and digits", "aZ7 ", {key_event('a'), key_event('Z'), key_event('7'), key_event(' ')}},
      {"Enter", "\r", {key_event(13)}},
      {"keypad Enter as tmux sends it (a line feed)", "\n", {key_event(13)}},
      {"keypad Enter in application mode", "\x1bOM", {key_event(13)}},
      {"Ctrl-Enter where the terminal tells it apart", "\x1b[13;5u", {key_event(10)}},
      {"Backspace as DEL and as ^H", "\x7f\x08", {key_event(8), key_event(8)}},
      {"Tab, Shift-Tab", "\t\x1b[Z", {key_event(9), extended_key_event(15)}},
      {"arrows", "\x1b[A\x1b[B\x1b[D\x1b[C", {extended_key_event(72), extended_key_event(80), extended_key_event(75), extended_key_event(77)}},
      {"arrows in application mode", "\x1bOA\x1bOD", {extended_key_event(72), extended_key_event(75)}},
      {"Home/End as xterm sends them", "\x1b[H\x1b[F", {extended_key_event(71), extended_key_event(79)}},
      {"Home/End as tmux sends them", "\x1b[1~\x1b[4~", {extended_key_event(71), extended_key_event(79)}},
      {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
       {extended_key_event(73), extended_key_event(81), extended_key_event(82), extended_key_event(83)}},
      {"Ctrl-Left, Ctrl-Right", "\x1b[1;5D\x1b[1;5C", {extended_key_event(115), extended_key_event(116)}},
      {"Shift adds nothing to an editing key", "\x1b[1;2D\x1b[1;2A", {extended_key_event(75), extended_key_event(72)}},
      {"Ctrl and Alt with editing keys", "\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[3;5~\x1b[1;3D\x1b[2;3~",
       {extended_key_event(119), extended_key_event(117), extended_key_event(132), extended_key_event(147),
        extended_key_event(155), extended_key_event(162)}},
      {"keypad in application mode", "\x1bOq\x1bOk\x1bOm\x1bOj\x1bOo\x1bOn",
       {key_event('1'), key_event('+'), key_event('-'), key_event('*'), key_event('/'), key_event('.')}},
      {"F1 F5 F10", "\x1bOP\x1b[15~\x1b[21~", {extended_key_event(59), extended_key_event(63), extended_key_event(68)}},
      {"F11 F12", "\x1b[23~\x1b[24~", {extended_key_event(133), extended_key_event(134)}},
      {"Shift-F1, Ctrl-F2, Alt-F3", "\x1b[1;2P\x1b[1;5Q\x1b[1;3R",
       {extended_key_event(84), extended_key_event(95), extended_key_event(106)}},
      {"Alt-letters by scan code", "\x1bx\x1b" "d\x1bq\x1b" "e\x1bh",
       {extended_key_event(45), extended_key_event(32), extended_key_event(16), extended_key_event(18), extended_key_event(35)}},
      {"Alt with Shift held", "\x1bX", {extended_key_event(45)}},
      {"Alt-digits", "\x1b" "1\x1b" "0", {extended_key_event(120), extended_key_event(129)}},
      {"Ctrl-letters", "\x01\x1a", {key_event(1), key_event(26)}},
      {"Ctrl-C is a Ctrl-Break, never a key", "\x03", {InputEvent{InputEvent::Kind::Break}}},
      {"a lone Esc", "\x1b", {key_event(27)}},
      // Esc pressed twice in quick succession (or held down) arrives as one
      // pair, which is also what Alt-Esc sends: taken as two Escs.
      {"two Escs at once", "\x1b\x1b", {key_event(27), key_event(27)}},
      {"three Escs at once", "\x1b\x1b\x1b", {key_event(27), key_event(27), key_event(27)}},
      {"Esc, then Alt-X", "\x1b\x1bx", {key_event(27), extended_key_event(45)}},
      {"Esc, then Up", "\x1b\x1b[A", {key_event(27), extended_key_event(72)}},
      {"code page 437 letters", "\xc3\xa9\xc3\x91\xc2\xb0", {key_event(130), key_event(165), key_event(248)}},
      {"characters the PC cannot show are dropped", "\xe2\x82\xac" "a", {key_event('a')}},
      {"the answer to the attributes query is not a key", "\x1b[?63;1;2;4c", {}},
  };
  // As xterm sends them, and as tmux (TERM screen or tmux) passes them on.
  for (const char* term : {"xterm-256color", "xterm", "screen", "screen-256color", "tmux-256color"}) {
    for (const auto& c : cases) {
      EXPECT_EQ(describe(decode(term, c.bytes)), describe(c.expected)) << c.what << " under " << term;
    }
  }
}

TEST(InputDecoder, LoneEscIsHeldBrieflyThenDelivered) {
  InputDecoder d("xterm-256color");
  d.push("\x1b");
  EXPECT_TRUE(d.take().empty());
  ASSERT_GE(d.held_ms(), 0);
  EXPECT_LE(d.held_ms(), 50);  // short enough that nobody notices
  EXPECT_EQ(describe(d.flush()), "[27]");
  EXPECT_EQ(d.held_ms(), -1);

  // The rest of a sequence arriving in a second read still makes one key.
  d.push("\x1b[");
  EXPECT_TRUE(d.take().empty());
  d.push("A");
  EXPECT_EQ(describe(d.take()), "[0 72]");

  // A second Esc in the next read, while the first is held: two Escs.
  d.push("\x1b");
  EXPECT_TRUE(d.take().empty());
  d.push("\x1b");
  auto both = d.take();
  auto rest = d.flush();
  both.insert(both.end(), rest.begin(), rest.end());
  EXPECT_EQ(describe(both), "[27][27]");
}

// Sequences libtermkey misreads (a private marker or intermediate bytes
// before a cursor-key letter crashed it; an empty or overlong number made a
// character of memory before a table; a 27 ~ without its key's number made
// one of whatever its array held) are no keys and give nothing, whole or
// byte by byte, and the keys around them still arrive.
TEST(InputDecoder, MarkedCursorKeySequencesGiveNothing) {
  for (const std::string seq : {"\x1b[$D", "\x1b[ A", "\x1b[1;2$P", "\x9b$A", "\x1b[?A", "\x1b[1?$Z",
                                "\x1b[$\x01H", "\x1b[$\x1b;A", "\xe2\x9b\x1b[<C", "\x1b[<R", "\x1b[?$R", "\x1b[;u", "\x1b[4294967295u",
                                "\x1b[27;5;~", "\x1b[~", "\x1b[27~", "\x1b[027;5~", "\x9b" "27~", "\x1b[1;2;\x9b" "27~"}) {
    SCOPED_TRACE(describe(decode("xterm-256color", seq)));
    EXPECT_EQ(describe(decode("xterm-256color", "a" + seq + "b\x1b[A")),
              describe({key_event('a'), key_event('b'), extended_key_event(72)}));
    InputDecoder d("xterm-256color");
    std::vector<InputEvent> got;
    for (char c : "a" + seq + "b") {
      d.push(std::string_view(&c, 1));
      for (const InputEvent& e : d.take()) got.push_back(e);
    }
    EXPECT_EQ(describe(got), describe({key_event('a'), key_event('b')}));
  }
}

TEST(InputDecoder, SgrMouseReportsBecomeDriverEvents) {
  // Under every terminal type whose terminfo names a mouse prefix.
  for (const char* term : {"xterm-256color", "xterm", "screen"}) {
    InputDecoder d(term);
    d.push("\x1b[<35;11;6M"      // moved, no button: cell (5,10)
           "\x1b[<0;11;6M"       // left down
           "\x1b[<32;12;6M"      // moved with the left button held
           "\x1b[<0;12;6m"       // left up
           "\x1b[<2;1;1M\x1b[<2;1;1m"   // right down and up at the top-left cell
           "\x1b[<1;80;25M\x1b[<1;80;25m"  // middle at the bottom-right cell
           "\x1b[<64;5;5M\x1b[<65;5;5M"  // the wheel: the PC mouse has none
           "\x1b[<35;0;0M");            // no cell 0: the first
    EXPECT_EQ(describe(d.take()),
              describe({mouse(1, 0, 80, 40), mouse(2, 1, 80, 40), mouse(1, 1, 88, 40), mouse(4, 0, 88, 40),
                        mouse(8, 2, 0, 0), mouse(16, 0, 0, 0), mouse(32, 4, 632, 192), mouse(64, 0, 632, 192),
                        mouse(1, 0, 0, 0)}))
        << term;
  }
}

// A motion report names the button held, so a press or release the terminal
// never reported (outside its window, say) does not leave the state wrong.
TEST(InputDecoder, MotionReportsCarryTheButtonsHeld) {
  InputDecoder d("xterm-256color");
  d.push("\x1b[<2;5;5M"     // right down
         "\x1b[<35;6;5M"    // a plain move: the right release was missed
         "\x1b[<32;7;5M"    // dragging with the left: its press was missed
         "\x1b[<0;7;5m");   // left up
  EXPECT_EQ(describe(d.take()),
            describe({mouse(8, 2, 32, 32), mouse(1, 0, 40, 32), mouse(1, 1, 48, 32), mouse(4, 0, 48, 32)}));
}

// Terminals without the SGR form send the old one, whose release does not
// say which button came up: every button held then did.
TEST(InputDecoder, OldFormReleaseLetsGoOfTheHeldButtons) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<InputEvent> expected;
  } cases[] = {
      {"right click", "\x1b[M\"!!\x1b[M#!!", {mouse(8, 2, 0, 0), mouse(16, 0, 0, 0)}},
      {"left click at the bottom-right cell", "\x1b[M p9\x1b[M#p9", {mouse(2, 1, 632, 192), mouse(4, 0, 632, 192)}},
      {"left and right held, one release", "\x1b[M +&\x1b[M\"+&\x1b[M#+&",
       {mouse(2, 1, 80, 40), mouse(8, 3, 80, 40), mouse(4, 2, 80, 40), mouse(16, 0, 80, 40)}},
      {"a release with nothing held", "\x1b[M#!!", {}},
  };
  for (const auto& c : cases) {
    InputDecoder d("xterm");
    d.push(c.bytes);
    EXPECT_EQ(describe(d.take()), describe(c.expected)) << c.what;
  }
}

// A burst bigger than the decoder's buffer (fast mouse motion, a paste) is
// decoded whole: no report is cut, so none turns into typed characters.
TEST(InputDecoder, BurstsLargerThanItsBufferLoseNothing) {
  std::string bytes;
  std::vector<InputEvent> expected;
  for (int i = 0; i < 300; ++i) {
    const int col = 1 + i % 80;
    bytes += "\x1b[<35;" + std::to_string(col) + ";7M";
    expected.push_back(mouse(1, 0, (col - 1) * 8, 48));
  }
  bytes += "ok";
  expected.push_back(key_event('o'));
  expected.push_back(key_event('k'));
  InputDecoder d("xterm-256color");
  d.push(bytes);
  EXPECT_EQ(describe(d.take()), describe(expected));
}

TEST(InputDecoder, ModeReportsAreKeptNotTyped) {
  InputDecoder d("xterm-256color");
  EXPECT_EQ(d.dec_mode(1036), std::nullopt);
  d.push("\x1b[?1036;2$y" "a" "\x1b[?25;1$y");
  EXPECT_EQ(describe(d.take()), "[97]");
  EXPECT_EQ(d.dec_mode(1036), 2);
  EXPECT_EQ(d.dec_mode(25), 1);
  d.push("\x1b[?1036;1$y");  // a later answer replaces the earlier one
  d.take();
  EXPECT_EQ(d.dec_mode(1036), 1);
  EXPECT_EQ(d.dec_mode(7), std::nullopt);
}

// The answers read before the screen is taken, for giving it back as it
// was and for the UTF-8 check: never keys.
TEST(InputDecoder, CursorStyleAndPositionAnswers) {
  struct Case {
    std::string answer;
    std::optional<int> style;
    std::optional<std::pair<int, int>> position;
  } cases[] = {
      {"\x1bP1$r4 q\x1b\\", 4, std::nullopt},
      {"\x1bP0$r\x1b\\", std::nullopt, std::nullopt},  // not known to the terminal
      {"\x1bP1$r9 q\x1b\\", std::nullopt, std::nullopt},
      {"\x1b[?1;2R", std::nullopt, std::pair{1, 2}},
      {"\x1b[?1;3;1R", std::nullopt, std::pair{1, 3}},  // with the page, as xterm sends it
      {"\x1b[5;2R", std::nullopt, std::pair{5, 2}},     // a position asked for (CPR)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.substr(1));
    InputDecoder d("xterm-256color");
    d.await_position();
    d.push(c.answer);
    EXPECT_EQ(describe(d.take()), "");
    EXPECT_EQ(d.cursor_style(), c.style);
    EXPECT_EQ(d.cursor_position(), c.position);
  }
}

// Shift-F3 looks like a position answer of row 1: it stays a key.
TEST(InputDecoder, AnAwaitedPositionIsNeverTakenFromAKey) {
  InputDecoder d("xterm-256color");
  d.await_position();
  d.push("\x1b[1;2R");
  EXPECT_EQ(describe(d.take()), describe({extended_key_event(0x56)}));  // Shift-F3
  EXPECT_EQ(d.cursor_position(), std::nullopt);
}

TEST(InputDecoder, DeviceAttributesTellWhetherSixelWorks) {
  struct Case {
    std::string answer;
    std::optional<bool> sixel;
  } cases[] = {
      {"", std::nullopt},
      {"\x1b[?63;1;2;4;6;9;15;16;22;28c", true},  // xterm as a VT340
      {"\x1b[?1;2c", false},                      // tmux
      {"\x1b[?62;14c", false},                    // 14 is not 4
      // More parameters than the decoder keeps, some of them empty: read up
      // to its limit, nothing past it (the 4 at the end is not seen).
      {"\x1b[?64;;;;;;;;;;;;;;;;;;;;;;76;4c", false},
      // The first 16 numbers are read, the rest run into the 16th.
      {"\x1b[?65;1;2;6;9;15;16;17;18;21;22;28;29;30;31;32;4c", false},
      {"\x1b[?65;4;2;6;9;15;16;17;18;21;22;28;29;30;31;32;33;34c", true},
      {"\x1b[?;;;;;;;;;;;;;;;;7c", false},
  };
  for (const auto& c : cases) {
    InputDecoder d("xterm-256color");
    d.push(c.answer);
    d.take();
    EXPECT_EQ(d.sixel(), c.sixel) << c.answer.substr(1);
  }
}

TEST(InputDecoder, PixelAnswersAreReadAndNeverTakenForKeys) {
  struct Case {
    std::string answer;
    std::optional<bool> kitty;
    std::optional<std::pair<int, int>> cell, area;
  } cases[] = {
      // kitty: OK to the graphics query, a cell of 9x20, no sixel area.
      {"\x1b_Gi=31;OK\x1b\\\x1b[6;20;9t\x1b[?62;c", true, std::pair{9, 20}, std::nullopt},
      // A terminal that knows the protocol but not the query's format.
      {"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", false, std::nullopt, std::nullopt},
      // xterm as a VT340: no cell size, the sixel area of 100x40 cells of 6x13.
      {"\x1b[?2;0;600;520S\x1b[?63;1;2;4c", std::nullopt, std::nullopt, std::pair{600, 520}},
      // An error to the sixel area query is no area.
      {"\x1b[?2;3;0S\x1b[?63;4c", std::nullopt, std::nullopt, std::nullopt},
      // The answer ended with a BEL, and another command not about graphics.
      {"\x1b_Gi=31;OK\a\x1b_Gi=5;OK\x1b\\\x1b[?62c", true, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.substr(1));
    InputDecoder d("xterm-256color");
    // With a key before and after, and the kitty answer cut in two, as a
    // read may cut it.
    const std::size_t cut = c.answer.starts_with("\x1b_") ? 4 : 0;
    d.push("a");
    d.push(c.answer.substr(0, cut));
    d.push(c.answer.substr(cut));
    d.push("b");
    EXPECT_EQ(describe(d.take()), "[97][98]");
    EXPECT_EQ(d.kitty_graphics(), c.kitty);
    EXPECT_EQ(d.cell_pixels(), c.cell);
    EXPECT_EQ(d.graphics_area(), c.area);
    EXPECT_TRUE(d.sixel().has_value());
  }
}

}  // namespace

// Esc held down on a slow line arrives a byte a read: each is a key of its
// own, however many come before the next key (libtermkey, left to take them
// as one prefix, read past its buffer).
TEST(InputDecoder, EscsReadOneByOneAreKeysOfTheirOwn) {
  InputDecoder d("xterm-256color");
  std::vector<InputEvent> got;
  for (const char c : std::string(300, '\x1b') + "[A") {
    d.push(std::string_view(&c, 1));
    auto events = d.take();
    got.insert(got.end(), events.begin(), events.end());
  }
  auto rest = d.flush();
  got.insert(got.end(), rest.begin(), rest.end());
  std::vector<InputEvent> expected(299, key_event(27));
  expected.push_back(extended_key_event(72));
  EXPECT_EQ(describe(got), describe(expected));
}

#include "platform/terminal/input/input_parser.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/terminal/probe/probe.h"

namespace {

using platform::terminal::extended_key_event;
using platform::terminal::InputEvent;
using platform::terminal::InputParser;
using platform::terminal::key_event;
using platform::terminal::TerminalAnswer;
using platform::terminal::Probe;
using platform::terminal::ProbeEnvironment;

InputEvent mouse(std::uint16_t mask, std::uint16_t buttons, int x, int y) {
  InputEvent e;
  e.kind = InputEvent::Kind::Mouse;
  e.mask = mask;
  e.buttons = buttons;
  e.x = x;
  e.y = y;
  return e;
}

// Keys, mouse events, breaks and pastes as text; answers are not shown.
std::string describe(const std::vector<InputEvent>& events) {
  std::string s;
  for (const auto& e : events) {
    if (e.kind == InputEvent::Kind::Break) s += "[break]";
    else if (e.kind == InputEvent::Kind::Mouse)
      s += "[mouse " + std::to_string(e.mask) + " b" + std::to_string(e.buttons) + " " + std::to_string(e.x) + "," +
           std::to_string(e.y) + "]";
    else if (e.kind == InputEvent::Kind::Paste) s += "[paste " + e.text + "]";
    else if (e.kind == InputEvent::Kind::Answer) continue;
    else if (e.count == 2) s += "[0 " + std::to_string(e.bytes[1]) + "]";
    else s += "[" + std::to_string(e.bytes[0]) + "]";
  }
  return s;
}

ProbeEnvironment xterm() {
  ProbeEnvironment env;
  env.term = "xterm-256color";
  return env;
}

// A parser with what its answers told, as the front end hands them to the probe.
struct Reader {
  InputParser parser;
  Probe answers{xterm()};
  long long now = 0;

  std::vector<InputEvent> note(std::vector<InputEvent> events) {
    std::string follow_up;
    for (const InputEvent& e : events) {
      if (e.kind == InputEvent::Kind::Answer) answers.take(e.answer, follow_up);
    }
    return events;
  }
  std::vector<InputEvent> push(std::string_view bytes) {
    parser.push(bytes, now);
    return note(parser.take());
  }
  std::vector<InputEvent> flush() { return note(parser.flush(now)); }
  // Bytes pushed at once, then whatever the wait lets out.
  std::vector<InputEvent> all(std::string_view bytes) {
    auto out = push(bytes);
    auto rest = flush();
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
  }
};

std::vector<InputEvent> decode(const std::string& bytes) { return Reader().all(bytes); }

struct KeyCase {
  const char* what;
  std::string bytes;
  std::vector<InputEvent> expected;
};

TEST(InputParser, KeysBecomeDosCodes) {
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
      {"Home/End as rxvt sends them", "\x1b[7~\x1b[8~", {extended_key_event(71), extended_key_event(79)}},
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
      {"rxvt's Shift-Up, Ctrl-Left, Ctrl-PgUp, Ctrl-Shift-Del", "\x1b[a\x1bOd\x1b[5^\x1b[3@",
       {extended_key_event(72), extended_key_event(115), extended_key_event(132), extended_key_event(147)}},
      {"F1-F5 of the Linux console", "\x1b[[A\x1b[[E", {extended_key_event(59), extended_key_event(63)}},
      {"F1 of rxvt, its Shift-F3 and Shift-F10", "\x1b[11~\x1b[25~\x1b[34~",
       {extended_key_event(59), extended_key_event(86), extended_key_event(93)}},
      {"Alt-letters by scan code", "\x1bx\x1b" "d\x1bq\x1b" "e\x1bh",
       {extended_key_event(45), extended_key_event(32), extended_key_event(16), extended_key_event(18), extended_key_event(35)}},
      {"Alt with Shift held", "\x1bX", {extended_key_event(45)}},
      {"Alt-digits", "\x1b" "1\x1b" "0", {extended_key_event(120), extended_key_event(129)}},
      {"Alt with the shifted digit row", "\x1b!\x1b_\x1b+", {extended_key_event(120), extended_key_event(130), extended_key_event(131)}},
      {"Alt-Enter, Alt-Backspace", "\x1b\r\x1b\x7f", {extended_key_event(28), extended_key_event(14)}},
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
      {"broken and overlong UTF-8 is dropped", "\xc3\xc3\xa9\xc0\xaf" "a", {key_event(130), key_event('a')}},
      {"the answer to the attributes query is not a key", "\x1b[?63;1;2;4c", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe(decode(c.bytes)), describe(c.expected)) << c.what;
  }
}

TEST(InputParser, LoneEscIsHeldBrieflyThenDelivered) {
  Reader r;
  EXPECT_TRUE(r.push("\x1b").empty());
  ASSERT_GE(r.parser.held_ms(), 0);
  EXPECT_LE(r.parser.held_ms(), 50);  // short enough that nobody notices
  EXPECT_EQ(describe(r.flush()), "[27]");
  EXPECT_EQ(r.parser.held_ms(), -1);

  // The rest of a sequence arriving in a second read still makes one key.
  EXPECT_TRUE(r.push("\x1b[").empty());
  EXPECT_EQ(describe(r.push("A")), "[0 72]");

  // A second Esc in the next read, while the first is held: two Escs.
  EXPECT_TRUE(r.push("\x1b").empty());
  auto both = r.push("\x1b");
  auto rest = r.flush();
  both.insert(both.end(), rest.begin(), rest.end());
  EXPECT_EQ(describe(both), "[27][27]");
}

// Sequences that are no keys (a private marker or intermediate bytes before
// a cursor-key letter, an empty or overlong number, a 27 ~ without its
// key's number) give nothing, whole or byte by byte, and the keys around
// them still arrive.
TEST(InputParser, MarkedCursorKeySequencesGiveNothing) {
  for (const std::string seq : {"\x1b[$D", "\x1b[ A", "\x1b[1;2$P", "\x9b$A", "\x1b[?A", "\x1b[1?$Z",
                                "\x1b[$\x01H", "\x1b[$\x1b;A", "\xe2\x9b\x1b[<C", "\x1b[<R", "\x1b[?$R", "\x1b[;u", "\x1b[4294967295u",
                                "\x1b[27;5;~", "\x1b[~", "\x1b[27~", "\x1b[027;5~", "\x9b" "27~", "\x1b[1;2;\x9b" "27~"}) {
    SCOPED_TRACE(describe(decode(seq)));
    EXPECT_EQ(describe(decode("a" + seq + "b\x1b[A")), describe({key_event('a'), key_event('b'), extended_key_event(72)}));
    Reader r;
    std::vector<InputEvent> got;
    for (char c : "a" + seq + "b") {
      for (const InputEvent& e : r.push(std::string_view(&c, 1))) got.push_back(e);
    }
    EXPECT_EQ(describe(got), describe({key_event('a'), key_event('b')}));
  }
}

TEST(InputParser, SgrMouseReportsBecomeDriverEvents) {
  Reader r;
  EXPECT_EQ(describe(r.push("\x1b[<35;11;6M"      // moved, no button: cell (5,10)
                            "\x1b[<0;11;6M"       // left down
                            "\x1b[<32;12;6M"      // moved with the left button held
                            "\x1b[<0;12;6m"       // left up
                            "\x1b[<2;1;1M\x1b[<2;1;1m"   // right down and up at the top-left cell
                            "\x1b[<1;80;25M\x1b[<1;80;25m"  // middle at the bottom-right cell
                            "\x1b[<64;5;5M\x1b[<65;5;5M"  // the wheel: the PC mouse has none
                            "\x1b[<35;0;0M"               // no cell 0: the first
                            "\x1b[<35;99999999999;9999999999M")),  // far beyond any screen
            describe({mouse(1, 0, 80, 40), mouse(2, 1, 80, 40), mouse(1, 1, 88, 40), mouse(4, 0, 88, 40),
                      mouse(8, 2, 0, 0), mouse(16, 0, 0, 0), mouse(32, 4, 632, 192), mouse(64, 0, 632, 192),
                      mouse(1, 0, 0, 0), mouse(1, 0, 80000, 80000)}));
}

// A motion report names the button held, so a press or release the terminal
// never reported (outside its window, say) does not leave the state wrong.
TEST(InputParser, MotionReportsCarryTheButtonsHeld) {
  EXPECT_EQ(describe(decode("\x1b[<2;5;5M"     // right down
                            "\x1b[<35;6;5M"    // a plain move: the right release was missed
                            "\x1b[<32;7;5M"    // dragging with the left: its press was missed
                            "\x1b[<0;7;5m")),  // left up
            describe({mouse(8, 2, 32, 32), mouse(1, 0, 40, 32), mouse(1, 1, 48, 32), mouse(4, 0, 48, 32)}));
}

// Terminals without the SGR form send the old one, whose release does not
// say which button came up: every button held then did.
TEST(InputParser, OldFormReleaseLetsGoOfTheHeldButtons) {
  const KeyCase cases[] = {
      {"right click", "\x1b[M\"!!\x1b[M#!!", {mouse(8, 2, 0, 0), mouse(16, 0, 0, 0)}},
      {"left click at the bottom-right cell", "\x1b[M p9\x1b[M#p9", {mouse(2, 1, 632, 192), mouse(4, 0, 632, 192)}},
      {"left and right held, one release", "\x1b[M +&\x1b[M\"+&\x1b[M#+&",
       {mouse(2, 1, 80, 40), mouse(8, 3, 80, 40), mouse(4, 2, 80, 40), mouse(16, 0, 80, 40)}},
      {"a release with nothing held", "\x1b[M#!!", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe(Reader().push(c.bytes)), describe(c.expected)) << c.what;
  }
}

// A long burst (fast mouse motion) is decoded whole, also cut anywhere into
// reads: no report turns into typed characters.
TEST(InputParser, BurstsLoseNothingWhereverReadsCutThem) {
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
  for (std::size_t piece : {bytes.size(), std::size_t{4096}, std::size_t{7}, std::size_t{1}}) {
    Reader r;
    std::vector<InputEvent> got;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      for (const auto& e : r.push(std::string_view(bytes).substr(at, piece))) got.push_back(e);
    }
    EXPECT_EQ(describe(got), describe(expected)) << "in pieces of " << piece;
  }
}

TEST(InputParser, ModeReportsAreKeptNotTyped) {
  Reader r;
  EXPECT_EQ(r.answers.dec_mode(1036), std::nullopt);
  EXPECT_EQ(describe(r.push("\x1b[?1036;2$y" "a" "\x1b[?25;1$y")), "[97]");
  EXPECT_EQ(r.answers.dec_mode(1036), 2);
  EXPECT_EQ(r.answers.dec_mode(25), 1);
  r.push("\x1b[?1036;1$y");  // a later answer replaces the earlier one
  EXPECT_EQ(r.answers.dec_mode(1036), 1);
  EXPECT_EQ(r.answers.dec_mode(7), std::nullopt);
}

// The answers read before the screen is taken, for giving it back as it
// was and for the UTF-8 check: never keys.
TEST(InputParser, CursorStyleAndPositionAnswers) {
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
    Reader r;
    EXPECT_EQ(describe(r.push(c.answer)), "");
    EXPECT_EQ(r.answers.cursor_style(), c.style);
    EXPECT_EQ(r.answers.cursor_position(), c.position);
  }
}

// Shift-F3 looks like a position answer of row 1: it stays a key.
TEST(InputParser, APositionIsNeverTakenFromAKey) {
  Reader r;
  EXPECT_EQ(describe(r.push("\x1b[1;2R")), describe({extended_key_event(0x56)}));  // Shift-F3
  EXPECT_EQ(r.answers.cursor_position(), std::nullopt);
}

TEST(InputParser, DeviceAttributesTellWhetherSixelWorks) {
  struct Case {
    std::string answer;
    std::optional<bool> sixel;
  } cases[] = {
      {"", std::nullopt},
      {"\x1b[?63;1;2;4;6;9;15;16;22;28c", true},  // xterm as a VT340
      {"\x1b[?1;2c", false},                      // tmux
      {"\x1b[?62;14c", false},                    // 14 is not 4
      // More parameters than the parser keeps, some of them empty: read up
      // to its limit, nothing past it (the 4 at the end is not seen).
      {"\x1b[?64;;;;;;;;;;;;;;;;;;;;;;76;4c", false},
      {"\x1b[?65;1;2;6;9;15;16;17;18;21;22;28;29;30;31;32;4c", false},
      {"\x1b[?65;4;2;6;9;15;16;17;18;21;22;28;29;30;31;32;33;34c", true},
      {"\x1b[?;;;;;;;;;;;;;;;;7c", false},
  };
  for (const auto& c : cases) {
    Reader r;
    r.push(c.answer);
    EXPECT_EQ(r.answers.sixel(), c.sixel) << c.answer.substr(1);
  }
}

TEST(InputParser, PixelAnswersAreReadAndNeverTakenForKeys) {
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
    // With a key before and after, and the kitty answer cut in two, as a
    // read may cut it.
    Reader r;
    const std::size_t cut = c.answer.starts_with("\x1b_") ? 4 : 0;
    std::vector<InputEvent> got = r.push("a");
    for (auto part : {c.answer.substr(0, cut), c.answer.substr(cut), std::string("b")}) {
      for (const auto& e : r.push(part)) got.push_back(e);
    }
    EXPECT_EQ(describe(got), "[97][98]");
    EXPECT_EQ(r.answers.kitty_graphics(), c.kitty);
    EXPECT_EQ(r.answers.cell_pixels(), c.cell);
    EXPECT_EQ(r.answers.sixel_area(), c.area);
    EXPECT_TRUE(r.answers.sixel().has_value());
  }
}

// Esc held down on a slow line arrives a byte a read: each is a key of its
// own, however many come before the next key.
TEST(InputParser, EscsReadOneByOneAreKeysOfTheirOwn) {
  Reader r;
  std::vector<InputEvent> got;
  for (const char c : std::string(300, '\x1b') + "[A") {
    auto events = r.push(std::string_view(&c, 1));
    got.insert(got.end(), events.begin(), events.end());
  }
  auto rest = r.flush();
  got.insert(got.end(), rest.begin(), rest.end());
  std::vector<InputEvent> expected(299, key_event(27));
  expected.push_back(extended_key_event(72));
  EXPECT_EQ(describe(got), describe(expected));
}

// Alt with a key that begins a control string (Alt-_, Alt-P, Alt-]) is a
// key once the wait is over; a string that never ends, or runs too long,
// keeps no key from arriving after it.
TEST(InputParser, ControlStringsEndAndAltWithAnyKeyIsAKey) {
  const KeyCase cases[] = {
      {"Alt-_", "\x1b_", {extended_key_event(130)}},
      {"Alt-P", "\x1bP", {extended_key_event(25)}},
      {"Alt-O", "\x1bO", {extended_key_event(24)}},
      {"Alt-] (no PC key)", "\x1b]", {}},
      {"an answer cut short", "\x1b_Gi=31;OK", {}},
      {"an answer cut short before its ST", "\x1b_Gi=31;OK\x1b", {key_event(27)}},
      {"a string broken off by a key", "\x1bPabc\x1b[A", {extended_key_event(72)}},
      {"a string too long to be an answer", "\x1b_" + std::string(5000, 'A') + "\x1b\\", {}},
  };
  for (const auto& c : cases) {
    Reader r;
    auto got = r.push(c.bytes);
    EXPECT_LE(r.parser.held_ms(), InputParser::STRING_WAIT_MS) << c.what;
    r.now += InputParser::STRING_WAIT_MS;
    for (const auto& e : r.flush()) got.push_back(e);
    r.now += 1000;
    for (const auto& e : r.push("q\x1b[B")) got.push_back(e);
    auto expected = c.expected;
    expected.push_back(key_event('q'));
    expected.push_back(extended_key_event(80));
    EXPECT_EQ(describe(got), describe(expected)) << c.what;
    EXPECT_FALSE(r.answers.kitty_graphics().has_value()) << c.what;
  }
}

// Over a slow link the rest of an arrow key may come after the wait for
// it. The first time, its Esc has gone as a key, but the rest types nothing;
// the wait then grows to twice the gap seen, so the next one is one key.
TEST(InputParser, ASplitArrowKeyMakesTheWaitGrow) {
  Reader r;
  auto got = r.push("\x1b");
  EXPECT_EQ(r.parser.held_ms(), InputParser::ESC_WAIT_MS);
  r.now = 25;
  for (const auto& e : r.flush()) got.push_back(e);
  r.now = 30;
  for (const auto& e : r.push("[D")) got.push_back(e);
  EXPECT_EQ(describe(got), "[27]");
  EXPECT_EQ(r.parser.esc_wait_ms(), 60);

  r.now = 1000;
  EXPECT_TRUE(r.push("\x1b").empty());
  EXPECT_EQ(r.parser.held_ms(), 60);
  r.now = 1050;
  EXPECT_EQ(describe(r.push("[D")), "[0 75]");
  EXPECT_EQ(r.parser.esc_wait_ms(), 100);  // caught in time, and grown to suit

  // A lone Esc still arrives when the wait is over, and a key typed well
  // after it is that key.
  r.now = 2000;
  EXPECT_TRUE(r.push("\x1b").empty());
  r.now += r.parser.held_ms();
  EXPECT_EQ(describe(r.flush()), "[27]");
  r.now += 2000;
  EXPECT_EQ(describe(r.push("[")), "[91]");
  // Esc, then '[' a little later by itself: no sequence came of it.
  r.now += 1000;
  r.push("\x1b");
  r.now += r.parser.held_ms();
  auto typed = r.flush();
  r.now += 200;
  for (const auto& e : r.push("[")) typed.push_back(e);
  EXPECT_EQ(describe(typed), "[27][91]");

  // However slow the link, the wait stays one a user can bear.
  r.now += 1000;
  r.push("\x1bO");
  r.now += 5000;
  EXPECT_EQ(describe(r.push("A")), "[0 72]");
  EXPECT_EQ(r.parser.esc_wait_ms(), InputParser::MAX_ESC_WAIT_MS);
}

// Over ssh the wait starts long enough for the packets of one arrow key, so
// even the first split one is that key and not an Esc that quits.
TEST(InputParser, OverANetworkTheFirstSplitArrowKeyIsOneKey) {
  for (int gap : {30, 50, 90}) {
    Reader remote{InputParser(InputParser::REMOTE_ESC_WAIT_MS)};
    auto got = remote.push("\x1b");
    // The front end lets out what is held once its wait is over.
    if (gap >= remote.parser.held_ms()) {
      remote.now = remote.parser.held_ms();
      for (const auto& e : remote.flush()) got.push_back(e);
    }
    remote.now = gap;
    for (const auto& e : remote.push("[D")) got.push_back(e);
    EXPECT_EQ(describe(got), "[0 75]") << gap << " ms";
    // A lone Esc is still an Esc once the wait is over.
    remote.now = 1000;
    remote.push("\x1b");
    remote.now += remote.parser.held_ms();
    EXPECT_EQ(describe(remote.flush()), "[27]");
  }
}

// Numbers too big for an int (a hostile or broken terminal) stop at the
// largest one; what they mean is for the reader of the answer to judge.
TEST(InputParser, OverlongNumbersSaturate) {
  struct Case {
    std::string bytes;
    std::vector<int> numbers;
  } cases[] = {
      {"\x1b[?2;0;99999999999;480S", {2, 0, INT_MAX, 480}},
      {"\x1b[6;9999999999999;9999999999999t", {6, INT_MAX, INT_MAX}},
      {"\x1b[?2147483647;2147483648$y", {INT_MAX, INT_MAX}},
  };
  for (const auto& c : cases) {
    InputParser p;
    p.push(c.bytes, 0);
    const auto events = p.take();
    ASSERT_EQ(events.size(), 1u) << c.bytes.substr(1);
    ASSERT_EQ(events[0].kind, InputEvent::Kind::Answer);
    const TerminalAnswer& a = events[0].answer;
    ASSERT_EQ(a.count, static_cast<int>(c.numbers.size()));
    for (int i = 0; i < a.count; ++i) EXPECT_EQ(a.number(i), c.numbers[static_cast<std::size_t>(i)]);
  }
}

// A bracketed paste is one event, whatever it holds: no keys are typed from
// it, and no control in it acts.
TEST(InputParser, APasteIsOneEvent) {
  const KeyCase cases[] = {
      {"a name", "\x1b[200~Lake Erie\x1b[201~", {}},
      {"lines and tabs as spaces", "\x1b[200~a\r\nb\tc\nd\re\x1b[201~", {}},
      {"code page 437 letters, and what the PC cannot show dropped", "\x1b[200~caf\xc3\xa9\xe2\x82\xac\x1b[201~", {}},
      {"sequences and controls inside are no keys", "\x1b[200~\x1b[A\x03\x1b[201x\x1b[201~", {}},
  };
  const char* texts[] = {"Lake Erie", "a b c d e", "caf\x82", "[A[201x"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const KeyCase& c = cases[i];
    InputEvent paste;
    paste.kind = InputEvent::Kind::Paste;
    paste.text = texts[i];
    const std::string bytes = "x" + c.bytes + "y";
    EXPECT_EQ(describe(decode(bytes)), describe({key_event('x'), paste, key_event('y')})) << c.what;
    Reader r;
    std::vector<InputEvent> got;
    for (char b : bytes) {
      for (const auto& e : r.push(std::string_view(&b, 1))) got.push_back(e);
    }
    EXPECT_EQ(describe(got), describe({key_event('x'), paste, key_event('y')})) << c.what << ", a byte a read";
  }
}

TEST(InputParser, AHugePasteIsKeptShortAndAnEndlessOneEnds) {
  const std::string bytes = "\x1b[200~" + std::string(1 << 20, 'w') + "\x1b[201~q";
  Reader r;
  std::vector<InputEvent> got;
  for (std::size_t at = 0; at < bytes.size(); at += 4096) {
    for (const auto& e : r.push(std::string_view(bytes).substr(at, 4096))) got.push_back(e);
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].kind, InputEvent::Kind::Paste);
  EXPECT_EQ(got[0].text, std::string(InputParser::MAX_PASTE, 'w'));
  EXPECT_EQ(describe({got[1]}), "[113]");

  // A paste whose end never comes is ended by the wait.
  got = r.push("\x1b[200~abc");
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(r.parser.held_ms(), InputParser::PASTE_WAIT_MS);
  r.now += InputParser::PASTE_WAIT_MS;
  for (const auto& e : r.flush()) got.push_back(e);
  for (const auto& e : r.push("q")) got.push_back(e);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].text, "abc");
  EXPECT_EQ(describe({got[1]}), "[113]");
}

}  // namespace

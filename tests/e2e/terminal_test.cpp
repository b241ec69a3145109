// The terminal front end on its own, through a small program that shows the
// PC's screen and echoes every input it receives.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/cp437.h"
#include "pty_screen.h"

namespace {

using e2e::PtyProgram;
using e2e::TempDir;
using e2e::VirtualTerminal;

PtyProgram::Options probe_options(const TempDir& dir, std::string term = "xterm-256color") {
  PtyProgram::Options o = e2e::program_options(TERMINAL_PROBE_BINARY, dir, "\x1b[2J\x1b[Huser@host:~$ ls\r\nnotes.txt");
  o.term = std::move(term);
  return o;
}

bool framed(const VirtualTerminal& t) { return t.text(0, 0, 1) == "╔" && t.text(24, 79, 1) == "╝"; }

// The line where the probe shows the last input it received.
std::string last_event(const VirtualTerminal& t) {
  std::string s = t.text(23, 2, 60);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

bool restored(const VirtualTerminal& t) { return e2e::given_back(t, "user@host:~$ ls"); }

TEST(Terminal, ShowsEveryCharacterAndColour) {
  // xterm starts with TERM=xterm, whose entry says 8 colours; it has direct
  // colour, and says what it is when asked (XTVERSION).
  const std::pair<std::string, std::string> xterm_version = {"\x1b[>0q", "\x1bP>|XTerm(379)\x1b\\"};
  struct Case {
    const char* term;
    const char* mode;
    bool xterm;
  } cases[] = {{"xterm-256color", "mode 3", false}, {"xterm", "mode 3", true}, {"xterm-mono", "mode 7", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    TempDir dir;
    PtyProgram::Options options = probe_options(dir, c.term);
    if (c.xterm) options.answers = {xterm_version};
    PtyProgram p(options);
    ASSERT_TRUE(p.wait_for_text(c.mode));
    const VirtualTerminal& t = p.screen();
    EXPECT_EQ(t.text(0, 0, 3), "╔══");
    EXPECT_EQ(t.text(12, 79, 1), "║");
    EXPECT_EQ(t.text(24, 78, 2), "═╝");
    for (int code = 0; code < 256; ++code) {
      std::string glyph(platform::cp437_utf8(static_cast<std::uint8_t>(code)));
      EXPECT_EQ(t.text(2 + code / 64, 8 + code % 64, 1), glyph) << "code " << code;
    }
    if (std::string(c.mode) == "mode 7") continue;  // colours are for colour terminals
    if (c.xterm) {
      EXPECT_NE(p.output().find("38;2;170;85;0"), std::string::npos) << "brown in direct colour";
    }
    EXPECT_EQ(t.cell(1, 2).attr(), 0x1F);
    EXPECT_EQ(t.cell(1, 40).attr(), 0x1E);
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 16; ++fg) {
        EXPECT_EQ(t.cell(7 + bg, 9 + fg * 2).attr(), bg << 4 | fg) << "fg " << fg << " bg " << bg;
      }
    }
    EXPECT_EQ(t.cell(15, 8).attr(), 0xCE);
  }
}

TEST(Terminal, KeysArriveAsDosCodes) {
  TempDir dir;
  PtyProgram p(probe_options(dir));
  ASSERT_TRUE(p.wait_for(framed));
  struct Step {
    std::function<void(PtyProgram&)> send;
    const char* shown;
  } steps[] = {
      {[](PtyProgram& q) { q.type("a"); }, "#1 key 97"},
      {[](PtyProgram& q) { q.key(VTERM_KEY_UP); }, "#2 key 0 72"},
      {[](PtyProgram& q) { q.key(VTERM_KEY_LEFT, VTERM_MOD_CTRL); }, "#3 key 0 115"},
      {[](PtyProgram& q) { q.key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(10))); }, "#4 key 0 68"},
      {[](PtyProgram& q) { q.alt('x'); }, "#5 key 0 45"},
      {[](PtyProgram& q) { q.key(VTERM_KEY_HOME); }, "#6 key 0 71"},
      {[](PtyProgram& q) { q.key(VTERM_KEY_ENTER); }, "#7 key 13"},
      {[](PtyProgram& q) { q.key(VTERM_KEY_BACKSPACE); }, "#8 key 8"},
      {[](PtyProgram& q) { q.key(VTERM_KEY_DEL); }, "#9 key 0 83"},
      {[](PtyProgram& q) { q.type("é"); }, "#10 key 130"},
      {[](PtyProgram& q) { q.ctrl('c'); }, "#11 break"},  // and the program lives on
      {[](PtyProgram& q) { q.type("z"); }, "#12 key 122"},
  };
  for (const auto& s : steps) {
    s.send(p);
    EXPECT_TRUE(p.wait_for([&](const VirtualTerminal& t) { return last_event(t) == s.shown; }))
        << "expected " << s.shown << ", screen shows " << last_event(p.screen());
  }
}

TEST(Terminal, MouseReportsBecomeDriverEvents) {
  TempDir dir;
  PtyProgram p(probe_options(dir));
  ASSERT_TRUE(p.wait_for(framed));
  EXPECT_NE(p.screen().mouse_mode(), 0);  // reporting was asked for
  p.mouse_move(5, 10);
  EXPECT_TRUE(p.wait_for([](const VirtualTerminal& t) { return last_event(t).find(" mouse 1 b0 80,40") != std::string::npos; }))
      << last_event(p.screen());
  p.mouse_click(3, 2, 3);  // right button at row 2, column 3
  EXPECT_TRUE(p.wait_for([](const VirtualTerminal& t) { return last_event(t).find(" mouse 16 b0 24,16") != std::string::npos; }))
      << last_event(p.screen());
  p.mouse_click(1, 24, 79);
  EXPECT_TRUE(p.wait_for([](const VirtualTerminal& t) { return last_event(t).find(" mouse 4 b0 632,192") != std::string::npos; }))
      << last_event(p.screen());
}

TEST(Terminal, ALargerTerminalShowsTheScreenCentredAndTheMouseFollows) {
  TempDir dir;
  PtyProgram::Options o = probe_options(dir);
  o.rows = 31;
  o.cols = 100;
  PtyProgram p(o);
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) { return t.text(3, 10, 1) == "╔" && t.text(27, 89, 1) == "╝"; }))
      << p.screen().screen_text();
  EXPECT_EQ(p.screen().text(0), std::string(100, ' '));
  // The screen's row 5, column 10 is the terminal's 8, 20.
  p.mouse_move(8, 20);
  EXPECT_TRUE(p.wait_for([](const VirtualTerminal& t) {
    return t.text(26, 12, 60).find(" mouse 1 b0 80,40") != std::string::npos;
  })) << p.screen().screen_text();
}

TEST(Terminal, EscQuitsAndGivesTheTerminalBack) {
  TempDir dir;
  PtyProgram p(probe_options(dir));
  ASSERT_TRUE(p.wait_for(framed));
  EXPECT_TRUE(p.screen().alt_screen());
  p.type("o");  // the probe prints a line while the screen is taken
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) { return last_event(t) == "#1 key 111"; }));
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 3);
  EXPECT_TRUE(restored(p.screen())) << p.screen().screen_text();
  // What was printed meanwhile shows up once the user's screen is back.
  EXPECT_TRUE(p.screen().contains("printed while running")) << p.screen().screen_text();
  EXPECT_TRUE(p.screen().contains("probe done"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("shutdown-hook-ran")));  // a normal quit runs no hooks
}

TEST(Terminal, RedirectedOutputStillShowsTheScreenOnTheTerminal) {
  TempDir dir;
  PtyProgram::Options o = probe_options(dir);
  o.binary = "/bin/sh";
  o.args = {"-c", std::string("exec ") + TERMINAL_PROBE_BINARY + " > printed.txt"};
  PtyProgram p(o);
  ASSERT_TRUE(p.wait_for(framed)) << p.screen().screen_text();
  p.type("o");
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) { return last_event(t) == "#1 key 111"; }));
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 3);
  EXPECT_TRUE(restored(p.screen())) << p.screen().screen_text();
  EXPECT_FALSE(p.screen().contains("probe done"));
  std::ifstream printed(dir.file("printed.txt"));
  std::string text((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "printed while running\nprobe done\n");
}

// Every signal that would end the program ends it the same way: hooks run
// (the profile saved), the terminal given back.
TEST(Terminal, EndedFromOutsideRunsHooksAndGivesTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGXCPU,
                  SIGXFSZ, SIGPROF, SIGPOLL, SIGPWR, SIGSTKFLT}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    PtyProgram p(probe_options(dir));
    ASSERT_TRUE(p.wait_for(framed));
    p.signal(sig);
    EXPECT_EQ(p.wait_exit(), 128 + sig);
    EXPECT_TRUE(std::filesystem::exists(dir.file("shutdown-hook-ran")));
    if (sig != SIGHUP) {
      EXPECT_TRUE(restored(p.screen())) << p.screen().screen_text();
    }
  }
}

TEST(Terminal, StoppedAndContinuedTheScreenComesBack) {
  TempDir dir;
  PtyProgram p(probe_options(dir));
  ASSERT_TRUE(p.wait_for(framed));
  // Stopped outright, while the shell writes over the screen.
  p.signal(SIGSTOP);
  p.screen().feed("\x1b[H\x1b[2J[1]+  Stopped");
  p.signal(SIGCONT);
  ASSERT_TRUE(p.wait_for(framed)) << p.screen().screen_text();
  // Asked to stop: the terminal is given back while stopped (a process group
  // without a job-control shell, as here, is not stopped but goes on).
  p.signal(SIGTSTP);
  p.signal(SIGCONT);
  p.type("o");
  ASSERT_TRUE(p.wait_for([](const VirtualTerminal& t) { return t.alt_screen() && last_event(t) == "#1 key 111"; }))
      << p.screen().screen_text();
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 3);
  EXPECT_TRUE(restored(p.screen())) << p.screen().screen_text();
  // What it printed is shown once, at the end.
  const std::string text = p.screen().screen_text();
  const auto first = text.find("printed while running");
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find("printed while running", first + 1), std::string::npos) << text;
}

// A broken program saves nothing: the hooks do not run.
TEST(Terminal, CrashGivesTheTerminalBack) {
  TempDir dir;
  PtyProgram p(probe_options(dir));
  ASSERT_TRUE(p.wait_for(framed));
  p.type("x");
  EXPECT_EQ(p.wait_exit(), 128 + SIGSEGV);
  EXPECT_TRUE(restored(p.screen())) << p.screen().screen_text();
  EXPECT_FALSE(std::filesystem::exists(dir.file("shutdown-hook-ran")));
}

// A crash signal sent from outside, a breakpoint's among them, ends the
// program as a crash does.
TEST(Terminal, CrashSignalsFromOutsideGiveTheTerminalBack) {
  for (int sig : {SIGSEGV, SIGABRT, SIGTRAP, SIGSYS}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    PtyProgram p(probe_options(dir));
    ASSERT_TRUE(p.wait_for(framed));
    p.signal(sig);
    EXPECT_EQ(p.wait_exit(), 128 + sig);
    EXPECT_TRUE(restored(p.screen())) << p.screen().screen_text();
    EXPECT_FALSE(std::filesystem::exists(dir.file("shutdown-hook-ran")));
  }
}

// The signal a write to a closed pipe or past the size limit raises in the
// writer is not a request to end: the write fails and the program goes on.
TEST(Terminal, FailedWritesDoNotEndTheProgram) {
  TempDir dir;
  PtyProgram p(probe_options(dir));
  ASSERT_TRUE(p.wait_for(framed));
  p.type("w");
  EXPECT_TRUE(p.wait_for([](const VirtualTerminal& t) { return last_event(t) == "#2 pipe EPIPE fsize EFBIG"; }))
      << p.screen().screen_text();
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 3);
  EXPECT_FALSE(std::filesystem::exists(dir.file("shutdown-hook-ran")));
}

// A terminal that cannot move the cursor is told so and sent nothing else.
TEST(Terminal, DumbTerminalIsRefusedAndSentNothing) {
  TempDir dir;
  PtyProgram p(probe_options(dir, "dumb"));
  EXPECT_EQ(p.wait_exit(), 2);
  EXPECT_NE(p.output().find("quillfin: this terminal (TERM=dumb) cannot show"), std::string::npos) << p.output();
  EXPECT_EQ(p.output().find('\x1b'), std::string::npos) << p.output();
}

// The cursor style and auto-wrap the user had come back as they were, not
// as the terminal's defaults.
TEST(Terminal, CursorStyleAndAutoWrapComeBackAsTheyWere) {
  TempDir dir;
  PtyProgram::Options o = probe_options(dir);
  o.user_screen += "\x1b[?7l\x1b[4 q";  // auto-wrap off, a steady underline
  PtyProgram p(o);
  ASSERT_TRUE(p.wait_for(framed));
  p.key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(p.wait_exit(), 3);
  VirtualTerminal& t = p.screen();
  ASSERT_TRUE(restored(t)) << t.screen_text();
  EXPECT_EQ(t.cursor_shape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  t.feed("\x1b[1;79Habcd");
  EXPECT_EQ(t.text(0, 78, 2), "ad") << t.screen_text();  // no wrap: the last column is written over
}

// Under a locale without UTF-8 the screens are still shown where the
// terminal evidently takes UTF-8; elsewhere the user is told what to set.
TEST(Terminal, LocaleWithoutUtf8NeedsATerminalThatTakesIt) {
  for (bool utf8_terminal : {true, false}) {
    SCOPED_TRACE(utf8_terminal);
    TempDir dir;
    PtyProgram::Options o = probe_options(dir);
    o.env = {{"LC_ALL", "C"}};
    o.utf8 = utf8_terminal;
    PtyProgram p(o);
    if (utf8_terminal) {
      ASSERT_TRUE(p.wait_for(framed)) << p.screen().screen_text();
      p.key(VTERM_KEY_ESCAPE);
      EXPECT_EQ(p.wait_exit(), 3);
    } else {
      EXPECT_EQ(p.wait_exit(), 2);
      EXPECT_TRUE(restored(p.screen())) << p.screen().screen_text();
      EXPECT_TRUE(p.screen().contains("set LC_ALL or LANG to a UTF-8 locale")) << p.screen().screen_text();
    }
  }
}

TEST(Terminal, TooSmallTerminalGetsAMessageUntilResized) {
  TempDir dir;
  PtyProgram p(probe_options(dir));
  ASSERT_TRUE(p.wait_for(framed));
  p.resize(20, 60);
  EXPECT_TRUE(p.wait_for_text("at least 80 x 25")) << p.screen().screen_text();
  // Keys and the mouse meanwhile would act on a screen nobody sees: dropped.
  p.type("a");
  p.mouse_click(1, 5, 5);
  p.settle();
  p.resize(25, 80);
  ASSERT_TRUE(p.wait_for(framed)) << p.screen().screen_text();
  EXPECT_FALSE(p.screen().contains("at least"));
  p.type("b");
  EXPECT_TRUE(p.wait_for([](const VirtualTerminal& t) { return last_event(t) == "#1 key 98"; }))
      << p.screen().screen_text();
}

TEST(Terminal, GraphicsScreenIsShownUntilTextReturns) {
  TempDir dir;
  PtyProgram p(probe_options(dir));
  ASSERT_TRUE(p.wait_for(framed));
  p.type("g");
  ASSERT_TRUE(p.wait_for_text("PICTURE")) << p.screen().screen_text();
  EXPECT_FALSE(p.screen().contains("╔"));
  EXPECT_FALSE(p.screen().cursor_visible());
  p.type(" ");
  EXPECT_TRUE(p.wait_for([](const VirtualTerminal& t) { return framed(t) && last_event(t) == "#2 text again"; }))
      << p.screen().screen_text();
  EXPECT_FALSE(p.screen().contains("PICTURE"));
}

TEST(Terminal, BellCursorAndPause) {
  TempDir dir;
  PtyProgram p(probe_options(dir));
  ASSERT_TRUE(p.wait_for(framed));
  EXPECT_FALSE(p.screen().cursor_visible());
  p.type("b");
  EXPECT_TRUE(p.wait_for([](const VirtualTerminal& t) { return t.bells() > 0; }));
  p.type("c");
  EXPECT_TRUE(p.wait_for([](const VirtualTerminal& t) {
    return t.cursor_visible() && t.cursor_row() == 20 && t.cursor_col() == 10;
  }));
  // A key typed during a pause is kept for afterwards.
  p.type("pq");
  EXPECT_TRUE(p.wait_for([](const VirtualTerminal& t) { return last_event(t) == "#5 key 113"; }))
      << last_event(p.screen());
}

}  // namespace

// The probe: what it asks which terminal, and what it makes of the answers,
// read from the bytes a terminal sends as the input decoder cuts them out.
#include "platform/terminal/probe/probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/input/input_parser.h"

namespace {

using platform::terminal::ColourDepth;
using platform::terminal::InputEvent;
using platform::terminal::InputParser;
using platform::terminal::PixelProtocol;
using platform::terminal::Probe;
using platform::terminal::protocol_name;
using platform::terminal::probe_environment;
using platform::terminal::ProbeEnvironment;

constexpr char KITTY_QUERY[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr char SIXEL_AREA_QUERY[] = "\x1b[?2;1;0S";

ProbeEnvironment environment(std::vector<std::string> variables) {
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  return probe_environment(envp.data(), true);
}

// Hands the terminal's bytes to the probe, as the input parser cuts its
// answers out; returns what it asks next.
std::string answer(Probe& p, const std::string& bytes) {
  InputParser parser;
  parser.push(bytes, 0);
  std::vector<InputEvent> events = parser.take();
  for (const InputEvent& e : parser.flush(1000)) events.push_back(e);
  std::string follow_up;
  for (const InputEvent& e : events)
    if (e.kind == InputEvent::Kind::Answer) p.take(e.answer, follow_up);
  return follow_up;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A login over ssh is told by the variables sshd sets.
TEST(Probe, KnowsALoginOverSsh) {
  EXPECT_FALSE(environment({"TERM=xterm-256color"}).remote);
  EXPECT_FALSE(environment({"TERM=xterm-256color", "SSH_TTY="}).remote);
  EXPECT_TRUE(environment({"TERM=xterm-256color", "SSH_CONNECTION=10.0.0.2 51514 10.0.0.1 22"}).remote);
  EXPECT_TRUE(environment({"TERM=xterm-256color", "SSH_TTY=/dev/pts/3"}).remote);
}

// A multiplexer takes control strings meant for the terminal as its own:
// tmux a kitty query as the pane title.
TEST(Probe, AsksAMultiplexerNothingItWouldMisread) {
  struct Case {
    std::vector<std::string> env;
    bool multiplexer;
  } cases[] = {
      {{"TERM=xterm-256color"}, false},
      {{"TERM=xterm-kitty", "KITTY_WINDOW_ID=1"}, false},
      {{"TERM=tmux-256color", "TMUX=/tmp/tmux-0/default,1,0"}, true},
      {{"TERM=screen", "TMUX=/tmp/tmux-0/default,1,0"}, true},
      {{"TERM=screen.xterm-256color", "STY=123.pts-0.host"}, true},
      // Started from a shell in tmux with TERM set by hand.
      {{"TERM=xterm-256color", "TMUX=/tmp/tmux-0/default,1,0", "XTERM_VERSION=XTerm(379)"}, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.env.front() + (c.env.size() > 1 ? " " + c.env[1] : ""));
    const Probe p(environment(c.env));
    const std::string asked = p.questions_before_take_over() + p.questions();
    EXPECT_EQ(has(asked, KITTY_QUERY), !c.multiplexer);
    if (c.multiplexer) {
      EXPECT_FALSE(has(asked, "\x1b_")) << "no application program command at all";
      EXPECT_FALSE(has(asked, "\x1bP+q")) << "no termcap query the multiplexer would pass on";
    }
    EXPECT_TRUE(asked.ends_with("\x1b[c")) << "the device attributes come last";
  }
}

// kitty logs the sixel area question as an error, and a terminal without
// sixel has no use for it: it is asked once the answers say sixel is what
// the terminal will get.
TEST(Probe, AsksTheSixelAreaOnlyOfATerminalThatGetsSixel) {
  struct Case {
    const char* what;
    std::vector<std::string> env;
    std::string answers;
    bool asked;
  } cases[] = {
      {"kitty", {"TERM=xterm-kitty"}, "\x1b_Gi=31;OK\x1b\\\x1b[6;20;9t\x1b[?62;c", false},
      {"xterm", {"TERM=xterm"}, "\x1bP>|XTerm(379)\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", false},
      {"xterm -ti vt340", {"TERM=xterm"}, "\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;4;6;9;15;16;22;28c", true},
      {"kitty with sixel too", {"TERM=xterm-kitty"}, "\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", false},
      {"sixel asked for", {"TERM=xterm", "QUILLFIN_GRAPHICS=sixel"}, "\x1b[?1;2c", true},
      {"no answer", {"TERM=xterm"}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Probe p(environment(c.env));
    EXPECT_FALSE(has(p.questions_before_take_over() + p.questions(), SIXEL_AREA_QUERY));
    EXPECT_EQ(answer(p, c.answers), c.asked ? SIXEL_AREA_QUERY : "");
    EXPECT_EQ(p.questions_after_resize(), "") << "the area is asked again only where it was told";
    if (c.asked) {
      answer(p, "\x1b[?2;0;600;520S");
      EXPECT_EQ(p.caps().sixel_width, 600);
      EXPECT_EQ(p.caps().sixel_see_through, c.answers.find("XTerm(") != std::string::npos)
          << "xterm keeps what lies under unpainted sixel pixels";
      EXPECT_EQ(p.caps().sixel_zero_is_register_0, c.answers.find("XTerm(") != std::string::npos)
          << "xterm paints zero bits in colour register 0";
      EXPECT_EQ(p.questions_after_resize(), SIXEL_AREA_QUERY);
    }
    // A second device attributes answer asks nothing again.
    if (!c.answers.empty()) {
      EXPECT_EQ(answer(p, "\x1b[?63;4c"), "");
    }
  }
}

// mlterm's sixel replaces whole cells, so a cursor step would repaint every
// pixel around the line; from 3.9.0 it shows iTerm2 images, which it gets
// instead (and is asked no sixel area). Its answers as mlterm 3.9.0 gives
// them.
TEST(Probe, MltermGetsItermImagesFromTheVersionThatShowsThem) {
  const std::string mlterm = "\x1b[6;22;10t\x1b[?63;1;2;3;4;6;7;15;18;22;29c";
  struct Case {
    const char* what;
    std::vector<std::string> env;
    std::string answers;
    PixelProtocol want;
  } cases[] = {
      {"mlterm 3.9.0", {"TERM=mlterm", "MLTERM=3.9.0"}, mlterm, PixelProtocol::Iterm},
      {"a later mlterm", {"TERM=mlterm", "MLTERM=3.9.4"}, mlterm, PixelProtocol::Iterm},
      {"mlterm 3.10", {"TERM=mlterm-256color", "MLTERM=3.10.1"}, mlterm, PixelProtocol::Iterm},
      {"mlterm 4", {"TERM=mlterm", "MLTERM=4.0"}, mlterm, PixelProtocol::Iterm},
      {"mlterm 3.8", {"TERM=mlterm", "MLTERM=3.8.9"}, mlterm, PixelProtocol::Sixel},
      {"mlterm 2.9.9", {"TERM=mlterm", "MLTERM=2.9.9"}, mlterm, PixelProtocol::Sixel},
      // A version that cannot be read keeps sixel.
      {"no version", {"TERM=mlterm", "MLTERM=yes"}, mlterm, PixelProtocol::Sixel},
      {"one number", {"TERM=mlterm", "MLTERM=4"}, mlterm, PixelProtocol::Sixel},
      {"a version with more", {"TERM=mlterm", "MLTERM=3.9.0-dev"}, mlterm, PixelProtocol::Sixel},
      {"four numbers", {"TERM=mlterm", "MLTERM=3.9.0.1"}, mlterm, PixelProtocol::Sixel},
      {"a sign", {"TERM=mlterm", "MLTERM=3.-9"}, mlterm, PixelProtocol::Sixel},
      {"too large", {"TERM=mlterm", "MLTERM=99999999999.0"}, mlterm, PixelProtocol::Sixel},
      {"an empty MLTERM", {"TERM=mlterm", "MLTERM="}, mlterm, PixelProtocol::Sixel},
      // Another terminal started from mlterm keeps its variables.
      {"started from mlterm", {"TERM=xterm-256color", "MLTERM=3.9.0"}, mlterm, PixelProtocol::Sixel},
      // Under tmux, what tmux answers decides, as before.
      {"mlterm under tmux", {"TERM=tmux-256color", "TMUX=/tmp/t,1,0", "MLTERM=3.9.0"}, "\x1b[?1;2c",
       PixelProtocol::None},
      {"TERM=mlterm in tmux", {"TERM=mlterm", "TMUX=/tmp/t,1,0", "MLTERM=3.9.0"}, "\x1b[?1;2c",
       PixelProtocol::None},
      {"tmux with sixel", {"TERM=mlterm", "TMUX=/tmp/t,1,0", "MLTERM=3.9.0"}, "\x1b[?62;4c", PixelProtocol::Sixel},
      // QUILLFIN_GRAPHICS still decides.
      {"sixel asked for", {"TERM=mlterm", "MLTERM=3.9.0", "QUILLFIN_GRAPHICS=sixel"}, mlterm, PixelProtocol::Sixel},
      {"symbols asked for", {"TERM=mlterm", "MLTERM=3.9.0", "QUILLFIN_GRAPHICS=symbols"}, mlterm,
       PixelProtocol::None},
      {"iterm asked for", {"TERM=mlterm", "MLTERM=3.8.0", "QUILLFIN_GRAPHICS=iterm"}, mlterm, PixelProtocol::Iterm},
      // The others keep theirs.
      {"xterm -ti vt340", {"TERM=xterm", "XTERM_VERSION=XTerm(379)"},
       "\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;4;6;9;15;16;22;28c", PixelProtocol::Sixel},
      {"kitty", {"TERM=xterm-kitty", "KITTY_WINDOW_ID=1"}, "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", PixelProtocol::Kitty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Probe p(environment(c.env));
    const std::string follow_up = answer(p, c.answers);
    EXPECT_EQ(protocol_name(p.caps().pixels), protocol_name(c.want));
    EXPECT_EQ(follow_up, c.want == PixelProtocol::Sixel ? SIXEL_AREA_QUERY : "");
  }
}

TEST(Probe, FindsTheColoursTheTerminalReallyShows) {
  struct Case {
    const char* what;
    std::vector<std::string> env;
    std::string answers;
    ColourDepth depth;
  } cases[] = {
      // xterm and mlterm start with entries of 8 colours.
      {"xterm by its answer", {"TERM=xterm"}, "\x1bP>|XTerm(379)\x1b\\\x1b[?64;1c", ColourDepth::TrueColour},
      {"xterm by its environment", {"TERM=xterm", "XTERM_VERSION=XTerm(379)"}, "", ColourDepth::TrueColour},
      {"an xterm before direct colour", {"TERM=xterm"}, "\x1bP>|XTerm(330)\x1b\\", ColourDepth::Colours256},
      {"mlterm", {"TERM=mlterm", "MLTERM=3.9.0"}, "", ColourDepth::Colours256},
      // rxvt started from an xterm keeps its XTERM_VERSION, and has no direct colour.
      {"another terminal started from xterm", {"TERM=rxvt", "XTERM_VERSION=XTerm(379)"}, "", ColourDepth::Colours8},
      {"mlterm by XTGETTCAP", {"TERM=mlterm"}, "\x1bP1+r636f6c6f7273=323536\x1b\\\x1bP0+r\x1b\\", ColourDepth::Colours256},
      {"kitty", {"TERM=xterm-kitty", "COLORTERM=truecolor"}, "\x1bP>|kitty(0.26.5)\x1b\\", ColourDepth::TrueColour},
      {"a terminal that says nothing", {"TERM=xterm"}, "\x1b[?1;2c", ColourDepth::Colours8},
      {"one of 16", {"TERM=xterm"}, "\x1bP1+r636f6c6f7273=3136\x1b\\", ColourDepth::Colours16},
      // tmux shows 256 colours in any terminal; the variables of the
      // terminal outside it say nothing of it.
      {"tmux", {"TERM=screen", "TMUX=/tmp/t,1,0", "XTERM_VERSION=XTerm(379)"}, "", ColourDepth::Colours8},
      {"tmux by its answer", {"TERM=screen", "TMUX=/tmp/t,1,0"}, "\x1bP>|tmux 3.3a\x1b\\", ColourDepth::Colours256},
      // The Linux console's colours are the PC's; a monochrome entry was chosen so.
      {"the Linux console", {"TERM=linux"}, "", ColourDepth::Console},
      {"a monochrome entry", {"TERM=xterm-mono"}, "\x1bP>|XTerm(379)\x1b\\", ColourDepth::Mono},
      // Answers out of any real terminal's range are ignored.
      {"too many colours", {"TERM=xterm"}, "\x1bP1+r636f6c6f7273=3939393939393939393939\x1b\\", ColourDepth::Colours8},
      {"a colour count that is no number", {"TERM=xterm"}, "\x1bP1+r636f6c6f7273=3235zz\x1b\\", ColourDepth::Colours8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Probe p(environment(c.env));
    answer(p, c.answers);
    EXPECT_EQ(p.depth(), c.depth);
    EXPECT_EQ(p.caps().depth, c.depth);
  }
}

// What real terminals report: a cell of a few hundred pixels at most, a
// sixel area no larger than the window. Anything else is ignored.
TEST(Probe, AnswersOutOfRangeAreIgnored) {
  struct Case {
    std::string answer;
    int cell_width, cell_height, area_width, area_height;
  } cases[] = {
      {"\x1b[6;20;9t", 9, 20, 0, 0},
      {"\x1b[6;9999999999999;9999999999999t", 0, 0, 0, 0},
      {"\x1b[6;30000;30000t", 0, 0, 0, 0},
      {"\x1b[6;0;9t", 0, 0, 0, 0},
      {"\x1b[?2;0;600;520S", 0, 0, 600, 520},
      {"\x1b[?2;0;99999999999;480S", 0, 0, 0, 0},
      {"\x1b[?2;0;100000;100000S", 0, 0, 0, 0},
      {"\x1b[?2;0;961;520S", 0, 0, 0, 0},  // wider than the window
      {"\x1b[?2;0;960;521S", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.substr(1));
    Probe p(environment({"TERM=xterm", "QUILLFIN_GRAPHICS=sixel"}));
    p.set_size(40, 120, 960, 520);  // a window of 960x520 pixels
    answer(p, c.answer);
    const auto caps = p.caps();
    // Without an answer the cell comes from the window: 960 / 120, 520 / 40.
    EXPECT_EQ(caps.cell_width, c.cell_width ? c.cell_width : 8);
    EXPECT_EQ(caps.cell_height, c.cell_height ? c.cell_height : 13);
    EXPECT_EQ(caps.sixel_width, c.area_width);
    EXPECT_EQ(caps.sixel_height, c.area_height);
  }
}

// A window claimed larger than any real screen (the largest TIOCGWINSZ
// holds) is taken as the largest; a real one as it is.
TEST(Probe, AHugeWindowIsBoundedToARealScreen) {
  using platform::terminal::MAX_SCREEN_CELLS;
  const struct {
    int rows, cols, x_pixels, y_pixels, want_rows, want_cols;
  } cases[] = {
      {65535, 65535, 65535, 65535, MAX_SCREEN_CELLS, MAX_SCREEN_CELLS},
      {65535, 65535, 0, 0, MAX_SCREEN_CELLS, MAX_SCREEN_CELLS},
      {60, 65535, 0, 0, 60, MAX_SCREEN_CELLS},
      {300, 1000, 8000, 4800, 300, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << "x" << c.cols);
    Probe p(environment({"TERM=xterm", "QUILLFIN_GRAPHICS=sixel"}));
    p.set_size(c.rows, c.cols, c.x_pixels, c.y_pixels);
    const auto caps = p.caps();
    EXPECT_EQ(caps.rows, c.want_rows);
    EXPECT_EQ(caps.cols, c.want_cols);
    EXPECT_LE(caps.cell_width, platform::terminal::MAX_CELL_PIXELS);
  }
}

}  // namespace

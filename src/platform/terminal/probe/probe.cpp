#include "platform/terminal/probe/probe.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/terminal/probe/terminfo_query.h"

namespace platform::terminal {
namespace {

// Before the screen is taken: whether auto-wrap is on (DECRQM) and the
// cursor style (DECRQSS of DECSCUSR).
constexpr char ASK_AUTOWRAP[] = "\x1b[?7$p";
constexpr char ASK_CURSOR_STYLE[] = "\x1bP$q q\x1b\\";
constexpr int AUTOWRAP_MODE = 7;
// Under a locale that is not UTF-8: a UTF-8 character at the start of row
// 5, then where the cursor went (CPR, which every terminal answers); one
// column further means the terminal takes UTF-8.
constexpr char ASK_UTF8[] = "\x1b[5;1H\xc3\xa9\x1b[6n";
constexpr std::pair<int, int> UTF8_ANSWER = {5, 2};
// Whether the kitty graphics protocol works (a query image only: nothing is
// shown), the pixel size of a cell, the terminal's name and version
// (XTVERSION), and how many colours it has (XTGETTCAP of "colors").
constexpr char ASK_KITTY[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr char ASK_CELL[] = "\x1b[16t";
constexpr char ASK_VERSION[] = "\x1b[>0q";
constexpr char ASK_COLOURS[] = "\x1bP+q636f6c6f7273\x1b\\";
constexpr std::string_view COLOURS_ANSWER = "1+r636f6c6f7273=";
// Whether Alt sends Esc (answered by xterm), then the primary device
// attributes: answered by every terminal, after any earlier answer, and
// telling whether sixel graphics work.
constexpr char ASK_ATTRIBUTES[] = "\x1b[?1036$p\x1b[c";
constexpr int META_ESCAPE_MODE = 1036;
constexpr int SIXEL_ATTRIBUTE = 4;
// The sixel graphics area in pixels (XTSMGRAPHICS): kitty, which has no
// sixel, logs it as an error, so only a terminal that will be sent sixel is
// asked.
constexpr char ASK_SIXEL_AREA[] = "\x1b[?2;1;0S";

const char* variable(char** envp, std::string_view name) {
  for (char** e = envp; e && *e; ++e) {
    const std::string_view entry(*e);
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
      return *e + name.size() + 1;
  }
  return nullptr;
}

bool set(const char* value) { return value && *value; }

// Whether a version of two or three numbers ("3.9", "3.9.0", "3.10.2") is
// at least major.minor; a text that is no such version is not.
bool version_at_least(std::string_view version, unsigned major, unsigned minor) {
  unsigned parts[3] = {0, 0, 0};
  int count = 0;
  const char* p = version.data();
  const char* const end = p + version.size();
  for (;;) {
    const auto r = std::from_chars(p, end, parts[count]);
    if (r.ec != std::errc() || r.ptr == p) return false;
    p = r.ptr;
    ++count;
    if (p == end) break;
    if (*p != '.' || count == 3) return false;
    ++p;
  }
  return count >= 2 && std::pair{parts[0], parts[1]} >= std::pair{major, minor};
}

// The colours a terminal shows, by the name and version it gives in its
// XTVERSION answer or its environment: xterm has direct colour since patch
// 331, kitty has it; tmux takes 256 colours whatever it runs in; mlterm
// shows 256. Mono: nothing known of it.
ColourDepth depth_of_terminal(std::string_view name) {
  if (name.starts_with("XTerm(")) {
    int patch = 0;
    std::from_chars(name.data() + 6, name.data() + name.size(), patch);
    return patch >= 331 ? ColourDepth::TrueColour : ColourDepth::Colours256;
  }
  if (name.starts_with("kitty")) return ColourDepth::TrueColour;
  if (name.starts_with("tmux ") || name.starts_with("mlterm")) return ColourDepth::Colours256;
  return ColourDepth::Mono;
}

ColourDepth depth_of_colours(long colours) {
  if (colours >= (1L << 24)) return ColourDepth::TrueColour;
  if (colours >= 256) return ColourDepth::Colours256;
  if (colours >= 16) return ColourDepth::Colours16;
  if (colours >= 8) return ColourDepth::Colours8;
  return ColourDepth::Mono;
}

// The hexadecimal text of an XTGETTCAP answer as the text it stands for;
// empty where it is not hexadecimal.
std::string from_hex(std::string_view hex) {
  std::string text;
  if (hex.size() % 2 != 0) return text;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto r = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    if (r.ptr != hex.data() + i + 2) return {};
    text += static_cast<char>(value);
  }
  return text;
}

// The kinds of answer by their introducer.
bool csi(const TerminalAnswer& a, char marker, char final, char intermediate = 0) {
  return a.introducer == '[' && a.marker == marker && a.final == final && a.intermediates[0] == intermediate &&
         a.intermediates[1] == 0;
}
bool dcs(const TerminalAnswer& a, std::string_view start) { return a.introducer == 'P' && a.text.starts_with(start); }

bool cell_fits(int width, int height) {
  return width > 0 && height > 0 && width <= MAX_CELL_PIXELS && height <= MAX_CELL_PIXELS;
}

}  // namespace

ProbeEnvironment probe_environment(char** envp, bool utf8_locale) {
  ProbeEnvironment env;
  auto text = [&](std::string_view name) {
    const char* v = variable(envp, name);
    return std::string(v ? v : "");
  };
  env.term = text("TERM");
  env.colorterm = text("COLORTERM");
  env.multiplexer = set(variable(envp, "TMUX")) || set(variable(envp, "STY")) ||
                    env.term.starts_with("screen") || env.term.starts_with("tmux");
  // A terminal's variables live on in the programs started from it, other
  // terminals among them: they count where TERM is still the one that
  // terminal sets.
  if (const char* xterm = variable(envp, "XTERM_VERSION"); set(xterm) && env.term.starts_with("xterm")) {
    env.terminal = xterm;
  } else if (set(variable(envp, "KITTY_WINDOW_ID")) && env.term == "xterm-kitty") {
    env.terminal = "kitty";
  } else if (set(variable(envp, "MLTERM")) && env.term.starts_with("mlterm")) {
    env.terminal = "mlterm";
  }
  // No query reveals iTerm2 images: iTerm2 names itself in the environment,
  // mlterm shows them from 3.9.0 (the version it sets in MLTERM). Under a
  // multiplexer mlterm's variables say nothing of what reaches it.
  env.iterm_images = text("TERM_PROGRAM") == "iTerm.app" || text("LC_TERMINAL") == "iTerm2";
  if (env.terminal == "mlterm" && !env.multiplexer) {
    env.sixel_replaces_cells = true;
    if (version_at_least(text("MLTERM"), 3, 9)) env.iterm_images = true;
  }
  env.graphics = text("QUILLFIN_GRAPHICS");
  env.utf8_locale = utf8_locale;
  env.remote = set(variable(envp, "SSH_CONNECTION")) || set(variable(envp, "SSH_TTY"));
  return env;
}

bool locale_writes_utf8() {
  locale_t loc = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return false;
  const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
  ::freelocale(loc);
  return utf8;
}

Probe::Probe(ProbeEnvironment env) : env_(std::move(env)) {
  const char* term = env_.term.empty() ? nullptr : env_.term.c_str();
  const TerminalKind kind =
      terminal_kind(term, env_.colorterm.empty() ? nullptr : env_.colorterm.c_str());
  const TerminfoFacts facts = terminfo_facts(term);
  mono_entry_ = facts.known && facts.colours < 8;
  mouse_ = kind.mouse;
  environment_depth_ = kind.depth;
  // The variables of a terminal outside a multiplexer say nothing of what
  // the multiplexer shows.
  if (!env_.multiplexer) environment_depth_ = std::max(environment_depth_, depth_of_terminal(env_.terminal));
  xterm_ = !env_.multiplexer && env_.terminal.starts_with("XTerm(");
}

bool Probe::console() const { return env_.term == "linux"; }

std::string Probe::questions_before_take_over() const {
  // The Linux console shows what it does not know of control strings.
  return std::string(ASK_AUTOWRAP) + (console() ? "" : ASK_CURSOR_STYLE);
}

std::string Probe::questions() const {
  std::string q = env_.utf8_locale ? "" : ASK_UTF8;
  if (!console()) {
    if (!env_.multiplexer) q += ASK_KITTY;
    q += ASK_CELL;
    q += ASK_VERSION;
    if (!env_.multiplexer && depth() < ColourDepth::TrueColour) q += ASK_COLOURS;
  }
  return q + ASK_ATTRIBUTES;
}

std::string Probe::questions_after_resize() const {
  return caps().pixels == PixelProtocol::Sixel && area_ ? ASK_SIXEL_AREA : "";
}

void Probe::set_size(int rows, int cols, int x_pixels, int y_pixels) {
  if (rows <= 0 || cols <= 0) return;
  rows_ = std::min(rows, MAX_SCREEN_CELLS);
  cols_ = std::min(cols, MAX_SCREEN_CELLS);
  window_pixels_ = {x_pixels, y_pixels};
}

bool Probe::area_fits(int width, int height) const {
  if (width <= 0 || height <= 0 || width > MAX_SCREEN_PIXELS || height > MAX_SCREEN_PIXELS) return false;
  const auto [wx, wy] = window_pixels_;
  return !(wx > 0 && width > wx) && !(wy > 0 && height > wy);
}

void Probe::take(const TerminalAnswer& a, std::string& follow_up) {
  if (csi(a, '?', 'c')) {
    // The device attributes: the terminal's class, then what it offers.
    const bool first = !attributes_seen_;
    attributes_seen_ = true;
    sixel_ = false;
    for (int i = 1; i < a.count; ++i) sixel_ = sixel_ || a.number(i) == SIXEL_ATTRIBUTE;
    ++changes_;
    if (first && !console() && caps().pixels == PixelProtocol::Sixel) follow_up += ASK_SIXEL_AREA;
  } else if (csi(a, 0, 't') && a.number(0) == 6) {
    // A cell's pixels: CSI 6 ; height ; width t.
    if (cell_fits(a.number(2), a.number(1))) {
      cell_pixels_ = std::pair{a.number(2), a.number(1)};
      ++changes_;
    }
  } else if (csi(a, '?', 'S') && a.number(0) == 2 && a.number(1, 0) == 0) {
    // The sixel area: CSI ? 2 ; 0 ; width ; height S.
    if (area_fits(a.number(2), a.number(3))) {
      area_ = std::pair{a.number(2), a.number(3)};
      if (!area_cell_) area_cell_ = std::pair{area_->first / cols_, area_->second / rows_};
      ++changes_;
    }
  } else if (csi(a, '?', 'y', '$') && a.number(0) >= 0) {
    const int mode = a.number(0);
    std::erase_if(dec_modes_, [&](const auto& m) { return m.first == mode; });
    dec_modes_.emplace_back(mode, a.number(1, 0));
  } else if ((csi(a, 0, 'R') || csi(a, '?', 'R')) && a.number(0) > 0 && a.number(1) > 0) {
    cursor_position_ = std::pair{a.number(0), a.number(1)};
  } else if (a.introducer == '_' && a.text.starts_with("Gi=31;")) {
    if (!env_.multiplexer) {
      kitty_ = a.text.substr(6) == "OK";
      ++changes_;
    }
  } else if (dcs(a, "1$r") && a.text.size() == 6 && a.text.ends_with(" q") && a.text[3] >= '0' &&
             a.text[3] <= '6') {
    cursor_style_ = a.text[3] - '0';
  } else if (dcs(a, ">|")) {
    if (std::string_view(a.text).substr(2).starts_with("XTerm(")) xterm_ = true;
    if (const ColourDepth d = depth_of_terminal(std::string_view(a.text).substr(2)); d > answered_depth_) {
      answered_depth_ = d;
      ++changes_;
    }
  } else if (dcs(a, COLOURS_ANSWER)) {
    const std::string value = from_hex(std::string_view(a.text).substr(COLOURS_ANSWER.size()));
    long colours = 0;
    const auto r = std::from_chars(value.data(), value.data() + value.size(), colours);
    if (!value.empty() && r.ptr == value.data() + value.size() && r.ec == std::errc() &&
        colours <= (1L << 24)) {
      if (const ColourDepth d = depth_of_colours(colours); d > answered_depth_) {
        answered_depth_ = d;
        ++changes_;
      }
    }
  }
}

ColourDepth Probe::depth() const {
  // The Linux console's 8 colours are the PC's own; an entry that says the
  // terminal has no colours was chosen so.
  if (console()) return ColourDepth::Console;
  if (mono_entry_) return ColourDepth::Mono;
  return std::max(environment_depth_, answered_depth_);
}

std::optional<int> Probe::dec_mode(int mode) const {
  for (const auto& [m, value] : dec_modes_)
    if (m == mode) return value;
  return std::nullopt;
}

bool Probe::autowrap() const {
  const std::optional<int> v = dec_mode(AUTOWRAP_MODE);
  return !(v == 2 || v == 4);
}

bool Probe::meta_escape_off() const { return dec_mode(META_ESCAPE_MODE) == 2; }

std::optional<bool> Probe::shows_utf8() const {
  if (env_.utf8_locale) return true;
  if (!cursor_position_) return std::nullopt;
  return *cursor_position_ == UTF8_ANSWER;
}

TerminalCaps Probe::caps(std::string* warning) const {
  TerminalCaps c;
  c.rows = rows_;
  c.cols = cols_;
  std::string ignored;
  c.pixels = choose_protocol({kitty_.value_or(false), sixel_, env_.iterm_images, env_.sixel_replaces_cells},
                             env_.graphics.empty() ? nullptr : env_.graphics.c_str(),
                             warning ? *warning : ignored);
  // A cell's pixels as the terminal says, else from the window's pixel size
  // (which in xterm includes its border: rounding down takes it off), else
  // from the sixel area as it was when the terminal first told it.
  std::pair<int, int> cell{0, 0};
  const std::pair<int, int> window_cell{window_pixels_.first / cols_, window_pixels_.second / rows_};
  if (cell_pixels_) {
    cell = *cell_pixels_;
  } else if (cell_fits(window_cell.first, window_cell.second)) {
    cell = window_cell;
  } else if (area_cell_ && cell_fits(area_cell_->first, area_cell_->second)) {
    cell = *area_cell_;
  }
  c.cell_width = cell.first;
  c.cell_height = cell.second;
  if (area_) {
    c.sixel_width = area_->first;
    c.sixel_height = area_->second;
  }
  c.sixel_see_through = xterm_;
  c.sixel_zero_is_register_0 = xterm_;
  c.depth = depth();
  c.symbols = console() ? TerminalCaps::Symbols::Blocks : TerminalCaps::Symbols::Braille;
  return c;
}

}  // namespace platform::terminal

// The probe: every question the front end asks the terminal, at start-up and
// after a resize, and what the answers tell, checked against what real
// terminals report (anything else is ignored). From them and the
// environment: the colours the terminal shows, the way it shows pictures,
// its cell size, and how to give it back as it was. Pure: the front end
// writes the questions and hands the answers in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/input/input_event.h"
#include "platform/terminal/probe/terminal_caps.h"

namespace platform::terminal {

// What the environment tells before anything is asked.
struct ProbeEnvironment {
  std::string term, colorterm;  // TERM, COLORTERM
  // tmux or GNU screen stands between the program and the terminal: it would
  // take control strings meant for the terminal as its own (tmux a kitty
  // query as the pane title) or pass them on and the answers with them.
  bool multiplexer = false;
  // The terminal that set the environment, by the variables it sets
  // (XTERM_VERSION, KITTY_WINDOW_ID, MLTERM): "xterm", "kitty", "mlterm",
  // or empty.
  std::string terminal;
  bool iterm_images = false;    // the environment names a terminal that shows iTerm2 images
  // The terminal's sixel images replace whole cells, a pixel left unpainted
  // showing its background (mlterm): iTerm2 images, where it shows them
  // (mlterm from 3.9.0), serve it better.
  bool sixel_replaces_cells = false;
  std::string graphics;         // QUILLFIN_GRAPHICS, empty when unset
  bool utf8_locale = true;      // the user's locale writes UTF-8
  bool remote = false;          // a login over ssh (SSH_CONNECTION, SSH_TTY): keys cross a network
};
// The environment as envp (as for main) and the locale give it.
ProbeEnvironment probe_environment(char** envp, bool utf8_locale);
// Whether the user's locale writes UTF-8 (without changing the program's).
bool locale_writes_utf8();

// What real terminals report: a cell of at most this many pixels a side,
// a picture area of at most this many (and never more than the window).
constexpr int MAX_CELL_PIXELS = 512;
constexpr int MAX_SCREEN_PIXELS = 8192;
// A window of more rows or columns than this (a cell of under 8 pixels on
// the largest screen) is taken as this many: no picture or grid of symbols
// is built for a size no real terminal has.
constexpr int MAX_SCREEN_CELLS = MAX_SCREEN_PIXELS / 8;

class Probe {
 public:
  explicit Probe(ProbeEnvironment env);

  // Asked before the screen is taken over: how the terminal is set in what
  // the take-over changes (auto-wrap, the cursor style).
  std::string questions_before_take_over() const;
  // Asked once the screen is taken: everything else, ending with the device
  // attributes, which every terminal answers, after its earlier answers.
  std::string questions() const;
  // An answer; what it leaves open is asked next (appended to follow_up):
  // the sixel area, only of a terminal that will be sent sixel.
  void take(const TerminalAnswer& answer, std::string& follow_up);
  // The device attributes came: every earlier question is answered or never
  // will be.
  bool attributes_seen() const { return attributes_seen_; }
  // Asked after the terminal's size changed: the sixel area, which follows
  // the window, of a terminal that told it before.
  std::string questions_after_resize() const;

  // The terminal's size in cells and (0 when not told) in pixels.
  void set_size(int rows, int cols, int x_pixels, int y_pixels);

  // What the terminal can show, from everything known so far; warning gets
  // a message for the user about a QUILLFIN_GRAPHICS it ignored.
  TerminalCaps caps(std::string* warning = nullptr) const;
  ColourDepth depth() const;
  bool mouse() const { return mouse_; }
  // The cursor style (DECSCUSR, 0 to 6) and auto-wrap as the terminal said
  // they were; a terminal that did not say gets its default style (0) and
  // auto-wrap on.
  std::optional<int> cursor_style() const { return cursor_style_; }
  bool autowrap() const;
  // xterm's meta-sends-escape is off (and the front end turns it on).
  bool meta_escape_off() const;
  // Under a locale that is not UTF-8: whether the terminal showed a UTF-8
  // character as one (asked with questions()); nullopt until it answered.
  bool asks_utf8() const { return !env_.utf8_locale; }
  std::optional<bool> shows_utf8() const;
  // How many answers changed what the terminal can show: when it moves, a
  // picture on the screen is drawn again to suit.
  int changes() const { return changes_; }

  // The answers themselves, once given (and within range): a DEC private
  // mode's state (1 set, 2 reset, 0 unknown to the terminal, 3/4
  // permanently set/reset), where the cursor is (row, column from 1), a
  // cell's pixels and the sixel area (width, height).
  std::optional<int> dec_mode(int mode) const;
  std::optional<std::pair<int, int>> cursor_position() const { return cursor_position_; }
  // Whether the device attributes offer sixel, and the kitty graphics query
  // was answered with OK, once answered at all.
  std::optional<bool> sixel() const { return attributes_seen_ ? std::optional(sixel_) : std::nullopt; }
  std::optional<bool> kitty_graphics() const { return kitty_; }
  std::optional<std::pair<int, int>> cell_pixels() const { return cell_pixels_; }
  std::optional<std::pair<int, int>> sixel_area() const { return area_; }

 private:
  bool console() const;
  bool area_fits(int width, int height) const;

  ProbeEnvironment env_;
  ColourDepth environment_depth_ = ColourDepth::Mono;
  bool mono_entry_ = false;  // the terminal's entry says it has no colours
  bool mouse_ = false;
  ColourDepth answered_depth_ = ColourDepth::Mono;  // the deepest the answers tell
  bool xterm_ = false;  // the terminal names itself xterm
  int rows_ = 25, cols_ = 80;
  std::pair<int, int> window_pixels_{0, 0};
  bool attributes_seen_ = false;
  bool sixel_ = false;
  std::optional<bool> kitty_;
  std::optional<std::pair<int, int>> cell_pixels_, area_, area_cell_;
  std::vector<std::pair<int, int>> dec_modes_;  // mode, reported value
  std::optional<int> cursor_style_;
  std::optional<std::pair<int, int>> cursor_position_;
  int changes_ = 0;
};

}  // namespace platform::terminal

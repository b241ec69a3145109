// The PC's screen, keyboard, mouse and speaker in the user's terminal: the
// text screen drawn on the alternate screen, keys and mouse reports decoded
// into DOS key codes and mouse driver events, the bell for the speaker. It
// wires the rooms together: the tty (taking the terminal and giving it back
// as it was, signals), the probe (what the terminal can show), the input
// parser, and the presenter of the text and graphics screens.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>

#include "platform/pc.h"
#include "platform/terminal/input/input_parser.h"
#include "platform/terminal/presenter/screen_presenter.h"
#include "platform/terminal/probe/probe.h"
#include "platform/terminal/tty/tty.h"

namespace platform::terminal {

class TerminalFrontEnd : public FrontEnd {
 public:
  TerminalFrontEnd();
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  // Takes over the terminal on the given descriptors. false, with a message
  // for the user in error, when they are not a terminal.
  bool open(std::string& error, int in_fd = 0, int out_fd = 1);
  // Gives the terminal back exactly as it was found. Safe to call again.
  void close();
  bool is_open() const { return open_; }
  // After a failed open: the terminal cannot show the program (TERM=dumb,
  // or no UTF-8 under a locale without it), rather than there being none.
  bool unfit() const { return unfit_; }

  void present() override;
  void poll(int timeout_ms) override;
  void beep(int frequency, int duration_ms) override;
  bool has_mouse() const override { return mouse_; }
  int video_mode() const override { return presenter_.depth() == ColourDepth::Mono ? 7 : 3; }
  void sleep_ms(int ms) override;

  const TerminalCaps& caps() const { return caps_; }

 private:
  bool read_input(int timeout_ms);  // true when input reached the machine
  void handle_wakeups();
  void update_size();
  [[noreturn]] void quit_from_size_message();
  // What the terminal can show from the probe's findings so far.
  void learn_caps(std::string* warning);
  void write_out(const std::string& bytes);
  [[noreturn]] void end_by_signal(int sig);

  bool open_ = false;
  bool unfit_ = false;
  Tty tty_;
  bool mouse_ = false;
  TerminalCaps caps_;
  ScreenPresenter presenter_;
  std::unique_ptr<Probe> probe_;
  int got_answers_ = 0;
  InputParser input_;
  std::string frame_;
  long long last_present_ms_ = 0;
  long long input_ms_ = 0;  // when the last bytes came, which the parser may hold back
};

// Runs the program with the terminal as the PC's screen, keyboard and mouse
// and gives the terminal back afterwards, also when the program throws.
// Without a terminal it prints why on standard error and returns 1.
int run_in_terminal(const std::function<int()>& program);
// Whether there is a terminal to run in: the program's own input and output,
// or its controlling terminal.
bool terminal_available();

}  // namespace platform::terminal

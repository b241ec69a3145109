// The tty room: the terminal's modes (raw input), the alternate screen, the
// signals and the crash restore, and the output capture. The terminal is
// given back as it was on give_back(), when the program is stopped, killed
// or its terminal closed, and after a crash where that is possible.
#pragma once

#include <string>
#include <string_view>

namespace platform::terminal {

class Tty {
 public:
  Tty() = default;
  ~Tty();
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // Takes the terminal on the given descriptors: raw input, the signal
  // handlers, and (where out_fd is standard output) what the program prints
  // meanwhile kept, to be shown once the terminal is back. false, with a
  // message for the user in error, when it cannot. One Tty at a time.
  bool take(int in_fd, int out_fd, std::string& error);
  // Everything back as it was: the screen, the modes, the handlers, then
  // what was printed meanwhile shown. Safe to call again.
  void give_back();
  bool taken() const { return in_ >= 0; }
  int in() const { return in_; }
  int out() const { return out_; }

  // What takes the screen: the alternate screen, auto-wrap off, the cursor
  // hidden, every mouse motion reported. The caller writes it (the probe's
  // questions about the terminal as it was go before it).
  static std::string_view take_over_screen();
  // How the screen is given back: the cursor style (DECSCUSR, 0 the
  // terminal's default) and auto-wrap as they were.
  void set_restore(int cursor_style, bool autowrap);
  // xterm sends Alt-letters as 8-bit characters unless told to send Esc and
  // the letter: turned on here, and off again when the terminal goes back.
  void turn_on_meta_escape();

  // Writes everything, waiting where the terminal is slow; nothing once it
  // is gone.
  void write(std::string_view bytes) const;

  // Readable when a signal wants the program's attention.
  int wake_fd() const;
  struct Wakeups {
    int shutdown_signal = 0;  // a signal that ends the program, 0 for none
    bool resized = false;     // the window's size changed, or the program came back from a stop
  };
  // What the signals asked since the last call. Back from a stop, the
  // terminal is taken again if it was given back meanwhile.
  Wakeups take_wakeups();
  // The program ends on a signal: from now on no signal cuts that short.
  static void begin_shutdown();
  // Ends the program of the signal, after give_back(), as the signal's
  // default action would.
  [[noreturn]] static void die_of(int sig);

 private:
  int in_ = -1, out_ = -1;
  bool out_owned_ = false;  // out_ is our own copy of the descriptor
};

}  // namespace platform::terminal

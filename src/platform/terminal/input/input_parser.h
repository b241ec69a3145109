// The terminal's input, bytes to events: one state machine over what a
// terminal sends (characters in UTF-8, C0 controls, and the escape
// sequences: ESC, CSI, SS3, and the control strings DCS, OSC and APC).
// The keys among the sequences are looked up in the key table; mouse
// reports (SGR and the old fixed form) become the driver's events; a
// bracketed paste is one event; every other sequence is a terminal answer.
//
// Bytes that may start a longer sequence (a lone Esc, say) are held back:
// held_ms() says how long after the last push to wait for the rest before
// calling flush(). The wait grows when a sequence is seen to arrive split
// over reads (a slow link), so that an arrow key does not turn into an Esc.
// Times are the caller's, in milliseconds, so tests need no clock.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/input/input_event.h"

namespace platform::terminal {

class InputParser {
 public:
  static constexpr int ESC_WAIT_MS = 25;       // the wait for the rest of a sequence at first
  // ... and where the keys come over a network (ssh), whose packets split a
  // sequence far more often than a local terminal does: an Esc waits as long
  // as an editor's usual key timeout, so the first split arrow is no Esc.
  static constexpr int REMOTE_ESC_WAIT_MS = 100;
  static constexpr int MAX_ESC_WAIT_MS = 500;  // the most it grows to (tmux's own default)
  static constexpr int STRING_WAIT_MS = 100;   // for the rest of a control string
  static constexpr int PASTE_WAIT_MS = 2000;   // for the end of a paste
  static constexpr std::size_t MAX_STRING = 1024;  // a longer control string is no answer
  static constexpr std::size_t MAX_PASTE = 4096;   // characters of a paste kept

  explicit InputParser(int first_wait_ms = ESC_WAIT_MS) : wait_ms_(first_wait_ms) {}

  void push(std::string_view bytes, long long now_ms);
  std::vector<InputEvent> take();
  int held_ms() const;  // -1 when nothing is held back
  std::vector<InputEvent> flush(long long now_ms);
  int esc_wait_ms() const { return wait_ms_; }

 private:
  enum class State { Ground, Esc, Csi, Ss3, ConsoleKey, OldMouse, String, StringEsc, Paste };
  // A character in UTF-8, gathered a byte at a time.
  struct Utf8 {
    int need = 0;
    int length = 0;
    char32_t code = 0;
    // 1: code is complete; 0: more to come; -1: byte is no part of one
    // (what was gathered is dropped).
    int feed(std::uint8_t byte);
  };

  void byte(std::uint8_t b);
  void ground(std::uint8_t b);
  void after_esc(std::uint8_t b);
  void csi(std::uint8_t b);
  void csi_final(char final);
  void ss3(std::uint8_t b);
  void string(std::uint8_t b);
  void paste(std::uint8_t b);
  void paste_character(std::uint8_t b);
  void control(std::uint8_t b, int mods);
  void start_sequence(State state, std::uint8_t introducer);
  bool sequence_complete();
  void key(const InputEvent& e);
  void mouse(int code, int col, int line, bool sgr, bool released);
  void end_string();

  State state_ = State::Ground;
  std::vector<InputEvent> out_;
  long long now_ms_ = 0;
  long long hold_started_ms_ = 0;  // when the sequence being read began
  int wait_ms_;
  // A lone Esc was flushed: if the next read brings the rest of a sequence,
  // that was a split sequence (its key is dropped; the Esc has acted).
  bool late_possible_ = false, late_ = false;
  long long late_esc_ms_ = 0;

  Utf8 utf8_;
  bool utf8_alt_ = false;  // an Esc came before the character
  std::string sequence_;   // the bytes of the sequence being read (a few)

  // The control sequence being read.
  char marker_ = 0;
  std::array<char, 2> intermediates_{};
  int intermediate_count_ = 0;
  std::array<int, TerminalAnswer::MAX_NUMBERS> numbers_{};
  int count_ = 0;
  int current_ = 0;
  bool current_given_ = false, in_subparameter_ = false, parameters_ = false;
  bool malformed_ = false, esc_inside_ = false;
  std::array<std::uint8_t, 3> old_mouse_{};
  int old_mouse_count_ = 0;

  // A control string, or a paste.
  char string_kind_ = 0;
  std::string text_;
  bool overlong_ = false;
  int paste_end_matched_ = 0;
  bool paste_after_cr_ = false;
  Utf8 paste_utf8_;

  std::uint16_t buttons_ = 0;  // mouse buttons held
};

}  // namespace platform::terminal

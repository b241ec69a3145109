// Turns the bytes a terminal sends into what the PC's keyboard and mouse
// driver deliver: DOS key codes (a character, or 0 and a scan code), mouse
// driver events in virtual pixels (8 per cell), and Ctrl-C as a Ctrl-Break.
// The escape sequences themselves are libtermkey's business.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/input/input_event.h"

struct TermKey;

namespace platform::terminal {



class InputDecoder {
 public:
  // term names the terminal type (TERM) whose key sequences are expected.
  explicit InputDecoder(const char* term);
  ~InputDecoder();
  InputDecoder(const InputDecoder&) = delete;
  InputDecoder& operator=(const InputDecoder&) = delete;

  void push(std::string_view bytes);
  // Decodes what is complete. Bytes that may start a longer sequence (a lone
  // Esc) are held back: then held_ms() says how long to wait for the rest
  // before calling flush(), which takes them as they are.
  std::vector<InputEvent> take();
  int held_ms() const;  // -1 when nothing is held back
  std::vector<InputEvent> flush();

  // The terminal's answer to the primary device attributes query, once seen:
  // whether it offers sixel graphics.
  std::optional<bool> sixel() const { return sixel_; }
  // Whether the kitty graphics query (id 31) was answered with OK, once
  // answered at all.
  std::optional<bool> kitty_graphics() const { return kitty_graphics_; }
  // The pixel size of one cell (CSI 16 t), and of the sixel graphics area
  // (XTSMGRAPHICS), width then height, once the terminal has told.
  std::optional<std::pair<int, int>> cell_pixels() const { return cell_pixels_; }
  std::optional<std::pair<int, int>> graphics_area() const { return graphics_area_; }
  // How many answers of these kinds came so far.
  int answers() const { return answers_; }
  // The terminal's answer to a DEC private mode query (1 set, 2 reset,
  // 0 unknown to it, 3/4 permanently set/reset), once seen.
  std::optional<int> dec_mode(int mode) const;
  // The cursor style the terminal reported (DECRQSS of DECSCUSR: 0 to 6).
  std::optional<int> cursor_style() const { return cursor_style_; }
  // Where the terminal said its cursor is, row then column from 1: the
  // answer to a position query (CPR) asked after await_position(), or a
  // DECXCPR answer.
  void await_position() { position_awaited_ = true; }
  std::optional<std::pair<int, int>> cursor_position() const { return cursor_position_; }

 private:
  void push_bytes(std::string_view raw);
  // Decodes all that is in libtermkey's buffer, a held Esc as a key.
  void force_out();
  void guard_csi(std::string& bytes);
  // Takes the application program commands (ESC _ ... ESC \) out of bytes:
  // libtermkey would read them as keys.
  std::string take_out_commands(std::string_view bytes);
  std::size_t graphics_attribute(std::string_view bytes);
  std::size_t position_answer(std::string_view bytes);
  void decode(const void* key, std::vector<InputEvent>& out);
  TermKey* tk_;
  bool held_ = false;
  // Where the bytes pushed so far leave a CSI sequence, and whether it has a
  // private marker or intermediate bytes, and its numbers.
  enum class Csi { Outside, AfterEsc, First, Rest } csi_ = Csi::Outside;
  bool csi_marked_ = false;      // a private marker or intermediate bytes
  bool csi_intermediate_ = false;  // intermediate bytes
  bool csi_question_ = false;      // the private marker '?'
  bool csi_esc_ = false;         // the last byte in it was an Esc
  bool csi_odd_number_ = false;  // an earlier number was empty or overlong
  int csi_digits_ = 0;           // of the number being read
  int csi_numbers_ = 0;          // separators seen
  int csi_first_ = 0;            // the first number's value (up to 10000)
  static constexpr int MAX_CSI_NUMBERS = 16;
  std::uint16_t buttons_ = 0;
  std::vector<InputEvent> pending_;  // decoded while a long burst was pushed
  std::optional<bool> sixel_;
  std::optional<bool> kitty_graphics_;
  std::optional<std::pair<int, int>> cell_pixels_, graphics_area_;
  int answers_ = 0;
  enum class Command { Outside, Inside, InsideAfterEsc } command_ = Command::Outside;
  std::string command_text_;
  std::vector<std::pair<int, int>> dec_modes_;  // mode, reported value
  std::optional<int> cursor_style_;
  std::optional<std::pair<int, int>> cursor_position_;
  bool position_awaited_ = false;
};

}  // namespace platform::terminal

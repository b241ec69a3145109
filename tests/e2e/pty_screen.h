// End-to-end test harness: runs a real program in a pseudo-terminal and
// reads its screen back as a terminal emulator (libvterm) shows it, cell by
// cell with characters and colours, as a user would see it.
#pragma once

#include <sys/types.h>
#include <vterm.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

struct Cell {
  std::string text;      // the character, UTF-8 ("" for an empty cell)
  int fg = -1, bg = -1;  // PC colour numbers (0-15), -1 for the terminal's default
  bool bold = false, blink = false, reverse = false, underline = false;
  // The PC attribute byte the colours stand for, -1 when a colour is the default.
  int attr() const { return fg < 0 || bg < 0 ? -1 : fg | (bg & 7) << 4 | (blink ? 0x80 : 0); }
};

// A terminal emulator's screen fed with what a program writes.
class VirtualTerminal {
 public:
  VirtualTerminal(int rows, int cols);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void feed(std::string_view bytes);
  // What the terminal sends back to the program (answers to queries, and
  // the keys and mouse reports below) since the last call.
  std::string take_replies();

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  void resize(int rows, int cols);
  // Whether bytes are read as UTF-8 (the default) or each as a character.
  void set_utf8(bool utf8);

  Cell cell(int row, int col) const;
  std::string text(int row, int col = 0, int count = -1) const;  // UTF-8, empty cells as blanks
  std::string screen_text() const;                              // all rows joined by '\n'
  bool contains(std::string_view utf8) const;

  bool alt_screen() const { return alt_screen_; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_shape() const { return cursor_shape_; }  // VTERM_PROP_CURSORSHAPE_*
  int cursor_row() const;
  int cursor_col() const;
  int mouse_mode() const { return mouse_mode_; }  // VTERM_PROP_MOUSE_*, 0 when off
  int bells() const { return bells_; }

  // Input the user gives, encoded as the terminal would in the modes the
  // program asked for.
  void type(std::string_view utf8);
  void key(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
  void ctrl(char letter);
  void alt(char letter);
  // Mouse at a cell (0-based): button 1 left, 2 middle, 3 right.
  void mouse_move(int row, int col);
  void mouse_button(int button, bool pressed, int row, int col);

 private:
  static void on_output(const char* s, size_t len, void* user);
  static int on_termprop(VTermProp prop, VTermValue* val, void* user);
  static int on_bell(void* user);

  VTerm* vt_;
  VTermScreen* screen_;
  int rows_, cols_;
  std::string replies_;
  bool in_command_ = false, command_esc_ = false;  // inside an application program command
  bool alt_screen_ = false, cursor_visible_ = true;
  int cursor_shape_ = 0, mouse_mode_ = 0, bells_ = 0;
};

// How long a wait gives a program by default: generous, since a loaded
// machine may leave a program without the processor for seconds. A wait
// ends as soon as its condition holds, so this costs only a failing test.
constexpr int WAIT_MS = 30000;

// A program running in a pseudo-terminal, read through a VirtualTerminal.
class PtyProgram {
 public:
  struct Options {
    std::string binary;
    std::vector<std::string> args;
    std::string working_directory;  // empty: the test's own
    int rows = 25, cols = 80;
    std::string term = "xterm-256color";
    bool utf8 = true;  // the terminal reads UTF-8
    // Set for the program, over TERM and the locale (LC_ALL=C.UTF-8) the
    // harness gives it.
    std::vector<std::pair<std::string, std::string>> env;
    // Written on the emulator before the program starts: the user's own screen.
    std::string user_screen;
    // The pixels of a cell the terminal reports with its size (0: none).
    int cell_width = 0, cell_height = 0;
    // Queries the emulator does not know, each with the answer a terminal
    // gives, sent as soon as the program asks.
    std::vector<std::pair<std::string, std::string>> answers;
    // False: a terminal that answers none of the program's questions (the
    // keys typed still reach it).
    bool answers_questions = true;
  };

  explicit PtyProgram(Options options);
  ~PtyProgram();  // kills the program when it still runs
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  VirtualTerminal& screen() { return term_; }

  // Reads the program's output until the condition holds while the program
  // is asleep with all it wrote read (so a frame is not judged half drawn);
  // false when it still does not after timeout_ms (or the program ended
  // first).
  bool wait_for(const std::function<bool(const VirtualTerminal&)>& condition, int timeout_ms = WAIT_MS);
  bool wait_for_text(std::string_view utf8, int timeout_ms = WAIT_MS);
  // Reads whatever comes for a while, and on until the program has taken
  // all input and is asleep: for checks that something does not happen.
  void settle(int ms = 300);

  // The user's input: what the emulator encodes is sent to the program.
  void type(std::string_view utf8);
  void key(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
  void ctrl(char letter);
  void alt(char letter);
  void mouse_move(int row, int col);
  void mouse_click(int button, int row, int col);  // press and release
  void send_raw(std::string_view bytes);

  void resize(int rows, int cols);
  // The answer to a query of Options::answers from now on.
  void answer(const std::string& query, std::string reply);
  void signal(int sig);
  // The terminal closes (its window shut): the kernel hangs up the
  // program's side. The program's output is no longer read.
  void hang_up();
  // Waits for the program to end: its exit status, 128 + the signal that
  // ended it, or nothing when it still runs after timeout_ms.
  std::optional<int> wait_exit(int timeout_ms = WAIT_MS);
  // Every byte the program wrote to the terminal.
  const std::string& output() const { return output_; }
  // When the last of it was read (steady clock, nanoseconds; 0 before any).
  long long last_output_ns() const { return last_output_ns_; }

 private:
  void pump(int timeout_ms);
  void take_output(std::string_view bytes);
  void send_replies();
  // All of bytes to the program, waiting while its input is full.
  void write_input(std::string_view bytes);
  // Writes a mark behind whatever the program has written and reads up to
  // it; false when that takes past until.
  bool read_all_written(long long until);
  // Whether the program has read all input sent to it.
  bool input_taken() const;
  // Reads until the program has read all input, is asleep, and all it
  // wrote is read.
  bool read_until_idle(long long until);

  VirtualTerminal term_;
  int cell_width_, cell_height_;
  std::vector<std::pair<std::string, std::string>> answers_;
  bool answers_questions_;
  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;  // the program's side: the harness's marks, and what input waits there
  long long marks_written_ = 0, marks_read_ = 0;
  std::optional<int> status_;
  std::string output_;
  long long last_output_ns_ = 0;
};

class TempDir;

// A program started in dir, on an emulator that shows the user's own screen
// (user_screen, a shell prompt say) before it starts.
PtyProgram::Options program_options(std::string binary, const TempDir& dir, std::string user_screen = "");

// The terminal as the user had it before the program: the main screen with
// their prompt (ASCII) on its first row, the cursor shown, no mouse reports.
bool given_back(const VirtualTerminal& t, std::string_view prompt);

// A fresh empty directory for a test (removed with everything in it at the end).
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

}  // namespace e2e

#include "pty_screen.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/palette.h"

namespace e2e {
namespace {

// How often a busy program is looked at again.
constexpr int BUSY_POLL_MS = 10;

// A byte no UTF-8 text or terminal sequence holds: the harness writes it on
// the program's side of the pseudo-terminal and, reading it back, knows that
// everything written before it has been read too.
constexpr char SYNC_MARK = '\xFF';

// Whether a process is asleep or stopped rather than running or waiting for
// the processor. A process gone from /proc has ended.
bool asleep(pid_t pid) {
  char path[32];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  std::FILE* f = std::fopen(path, "r");
  if (!f) return true;
  char buf[512];
  std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = '\0';
  // "pid (name) S ...": the name may hold spaces and parentheses.
  const char* close = std::strrchr(buf, ')');
  if (!close || close[1] != ' ') return false;
  switch (close[2]) {
    case 'S': case 'T': case 't': case 'Z': case 'X': return true;
    default: return false;  // R running or runnable, D in the middle of I/O
  }
}

long long now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void append_utf8(std::string& s, std::uint32_t u) {
  if (u < 0x80) {
    s += static_cast<char>(u);
  } else if (u < 0x800) {
    s += static_cast<char>(0xC0 | (u >> 6));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    s += static_cast<char>(0xE0 | (u >> 12));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (u >> 18));
    s += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// The colours a PC shows, to find which one a terminal colour stands for.
using platform::PC_PALETTE;

// The first 16 terminal colours are named ones (ANSI order: red in bit 0);
// any other colour is taken as the nearest of the PC's.
int pc_colour(const VTermScreen* screen, VTermColor c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16) {
    int a = c.indexed.idx;
    return (a & 8) | ((a & 1) << 2) | (a & 2) | ((a & 4) >> 2);
  }
  vterm_screen_convert_color_to_rgb(screen, &c);
  int best = 0, best_d = INT_MAX;
  for (int i = 0; i < 16; ++i) {
    const platform::Rgb& v = PC_PALETTE[static_cast<std::size_t>(i)];
    int dr = c.rgb.red - v[0], dg = c.rgb.green - v[1], db = c.rgb.blue - v[2];
    int d = dr * dr + dg * dg + db * db;
    if (d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return best;
}

}  // namespace

// ------------------------------------------------------------ VirtualTerminal

VirtualTerminal::VirtualTerminal(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, on_output, this);
  screen_ = vterm_obtain_screen(vt_);
  static const VTermScreenCallbacks callbacks = {
      nullptr, nullptr, nullptr, on_termprop, on_bell, nullptr, nullptr, nullptr,
  };
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() { vterm_free(vt_); }

void VirtualTerminal::on_output(const char* s, size_t len, void* user) {
  static_cast<VirtualTerminal*>(user)->replies_.append(s, len);
}

int VirtualTerminal::on_termprop(VTermProp prop, VTermValue* val, void* user) {
  auto* self = static_cast<VirtualTerminal*>(user);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN: self->alt_screen_ = val->boolean; break;
    case VTERM_PROP_CURSORVISIBLE: self->cursor_visible_ = val->boolean; break;
    case VTERM_PROP_CURSORSHAPE: self->cursor_shape_ = val->number; break;
    case VTERM_PROP_MOUSE: self->mouse_mode_ = val->number; break;
    default: break;
  }
  return 1;
}

int VirtualTerminal::on_bell(void* user) {
  ++static_cast<VirtualTerminal*>(user)->bells_;
  return 1;
}

void VirtualTerminal::feed(std::string_view bytes) {
  // Application program commands (ESC _ ... ESC \, the kitty graphics
  // protocol's) are ignored, as terminals do; libvterm would show their text.
  std::string kept;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char b = bytes[i];
    if (in_command_) {
      if (command_esc_ && b == '\\') in_command_ = false;
      command_esc_ = b == '\x1b';
    } else if (b == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '_') {
      in_command_ = true;
      command_esc_ = false;
      ++i;
    } else {
      kept += b;
    }
  }
  if (!kept.empty()) vterm_input_write(vt_, kept.data(), kept.size());
  vterm_screen_flush_damage(screen_);
}

std::string VirtualTerminal::take_replies() {
  std::string r;
  r.swap(replies_);
  return r;
}

void VirtualTerminal::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
}

Cell VirtualTerminal::cell(int row, int col) const {
  Cell c;
  VTermScreenCell vc;
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_ || !vterm_screen_get_cell(screen_, {row, col}, &vc)) {
    return c;
  }
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && vc.chars[i]; ++i) append_utf8(c.text, vc.chars[i]);
  c.bold = vc.attrs.bold;
  c.blink = vc.attrs.blink;
  c.reverse = vc.attrs.reverse;
  c.underline = vc.attrs.underline != 0;
  c.fg = pc_colour(screen_, vc.fg, true);
  c.bg = pc_colour(screen_, vc.bg, false);
  // Bold is how a terminal with 8 colours shows a bright foreground.
  if (c.bold && c.fg >= 0 && c.fg < 8) c.fg += 8;
  return c;
}

std::string VirtualTerminal::text(int row, int col, int count) const {
  std::string s;
  int end = count < 0 ? cols_ : std::min(cols_, col + count);
  for (int c = col; c < end; ++c) {
    std::string t = cell(row, c).text;
    s += t.empty() ? " " : t;
  }
  return s;
}

std::string VirtualTerminal::screen_text() const {
  std::string s;
  for (int r = 0; r < rows_; ++r) {
    if (r) s += '\n';
    s += text(r);
  }
  return s;
}

bool VirtualTerminal::contains(std::string_view utf8) const {
  return screen_text().find(utf8) != std::string::npos;
}

int VirtualTerminal::cursor_row() const {
  VTermPos p;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.row;
}

int VirtualTerminal::cursor_col() const {
  VTermPos p;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.col;
}

void VirtualTerminal::type(std::string_view utf8) {
  // Decoded here so that each character goes in as the keyboard sends it.
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    std::uint32_t u = b;
    int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (n > 1) {
      u = b & (0x3F >> (n - 1));
      for (int k = 1; k < n && i + k < utf8.size(); ++k) u = u << 6 | (utf8[i + k] & 0x3F);
    }
    vterm_keyboard_unichar(vt_, u, VTERM_MOD_NONE);
    i += n;
  }
}

void VirtualTerminal::key(VTermKey key, VTermModifier mod) { vterm_keyboard_key(vt_, key, mod); }

void VirtualTerminal::ctrl(char letter) { vterm_keyboard_unichar(vt_, static_cast<unsigned char>(letter), VTERM_MOD_CTRL); }

void VirtualTerminal::alt(char letter) { vterm_keyboard_unichar(vt_, static_cast<unsigned char>(letter), VTERM_MOD_ALT); }

void VirtualTerminal::mouse_move(int row, int col) { vterm_mouse_move(vt_, row, col, VTERM_MOD_NONE); }

void VirtualTerminal::mouse_button(int button, bool pressed, int row, int col) {
  vterm_mouse_move(vt_, row, col, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, button, pressed, VTERM_MOD_NONE);
}

void VirtualTerminal::set_utf8(bool utf8) {
  vterm_set_utf8(vt_, utf8 ? 1 : 0);
  vterm_screen_reset(screen_, 1);  // the encoding is chosen at a reset
}

// ----------------------------------------------------------------- PtyProgram

PtyProgram::PtyProgram(Options options)
    : term_(options.rows, options.cols),
      cell_width_(options.cell_width),
      cell_height_(options.cell_height),
      answers_(options.answers),
      answers_questions_(options.answers_questions) {
  term_.set_utf8(options.utf8);
  term_.feed(options.user_screen);
  term_.take_replies();
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(options.rows);
  ws.ws_col = static_cast<unsigned short>(options.cols);
  ws.ws_xpixel = static_cast<unsigned short>(options.cols * options.cell_width);
  ws.ws_ypixel = static_cast<unsigned short>(options.rows * options.cell_height);
  std::vector<std::string> argv_text = {options.binary};
  argv_text.insert(argv_text.end(), options.args.begin(), options.args.end());

  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    if (!options.working_directory.empty() && chdir(options.working_directory.c_str()) != 0) _exit(126);
    setenv("TERM", options.term.c_str(), 1);
    // A UTF-8 locale, as a user's terminal session has, whatever the
    // machine's; a test that wants another sets it in env.
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("COLORTERM");
    unsetenv("TMUX");
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  if (const char* name = ptsname(master_)) slave_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

PtyProgram::~PtyProgram() {
  // A sanitizer's report from the program (the sanitizer build's) fails the
  // test, whatever it checked.
  for (const char* mark : {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"}) {
    const std::size_t at = output_.find(mark);
    if (at != std::string::npos) ADD_FAILURE() << "the program's sanitizer reported:\n" << output_.substr(at, 4000);
  }
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    int st;
    waitpid(pid_, &st, 0);
  }
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

void PtyProgram::send_replies() { write_input(term_.take_replies()); }

void PtyProgram::write_input(std::string_view r) {
  std::size_t at = 0;
  const long long until = now_ms() + WAIT_MS;
  while (at < r.size() && master_ >= 0 && now_ms() < until) {
    ssize_t n = write(master_, r.data() + at, r.size() - at);
    if (n > 0) {
      at += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 50);
    } else {
      break;
    }
  }
}

void PtyProgram::pump(int timeout_ms) {
  pollfd p{master_, POLLIN, 0};  // hung up: a plain wait
  if (poll(&p, 1, timeout_ms) > 0 && master_ >= 0) {
    char buf[8192];
    for (;;) {
      ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) {
        std::string_view got(buf, static_cast<std::size_t>(n));
        for (std::size_t mark; (mark = got.find(SYNC_MARK)) != std::string_view::npos;) {
          take_output(got.substr(0, mark));
          ++marks_read_;
          got.remove_prefix(mark + 1);
        }
        take_output(got);
        continue;
      }
      break;  // EAGAIN: all read for now; EIO: the program's side is closed
    }
  }
  send_replies();
  if (!status_ && pid_ > 0) {
    int st;
    if (waitpid(pid_, &st, WNOHANG) == pid_) {
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
  }
}

void PtyProgram::take_output(std::string_view bytes) {
  if (bytes.empty()) return;
  last_output_ns_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch()).count();
  output_.append(bytes);
  for (const auto& [query, answer] : answers_)
    if (bytes.find(query) != std::string_view::npos) write_input(answer);
  term_.feed(bytes);
  // A terminal that answers nothing: what the emulator would answer is
  // dropped (keys go out as they are typed, so none is among it).
  if (!answers_questions_) term_.take_replies();
}

bool PtyProgram::read_all_written(long long until) {
  if (slave_ < 0) return false;
  for (;;) {
    ssize_t n = write(slave_, &SYNC_MARK, 1);
    if (n == 1) break;
    // EAGAIN: the program is writing just now, or the terminal is full.
    if (now_ms() >= until || (n < 0 && errno != EAGAIN && errno != EINTR)) return false;
    pump(BUSY_POLL_MS);
  }
  const long long want = ++marks_written_;
  while (marks_read_ < want) {
    if (now_ms() >= until) return false;
    pump(BUSY_POLL_MS);
  }
  return true;
}

bool PtyProgram::input_taken() const {
  // Asked on the program's side, poll first hands on what the kernel still
  // holds on its way there, so input just sent counts as waiting.
  pollfd p{slave_, POLLIN, 0};
  return slave_ < 0 || poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN);
}

bool PtyProgram::read_until_idle(long long until) {
  for (;;) {
    if (status_ || (asleep(pid_) && input_taken())) {
      std::size_t seen = output_.size();
      if (!read_all_written(until)) return false;
      // Nothing came meanwhile: what it wrote before it slept is all there.
      if (output_.size() == seen || status_) return true;
    } else {
      pump(BUSY_POLL_MS);
    }
    if (now_ms() >= until) return false;
  }
}

bool PtyProgram::wait_for(const std::function<bool(const VirtualTerminal&)>& condition, int timeout_ms) {
  const long long until = now_ms() + timeout_ms;
  for (;;) {
    if (condition(term_)) {
      // A frame may arrive in several reads, and a busy program may show a
      // half-drawn screen while it works: the screen counts once the
      // program is asleep (waiting for input, say) and all it wrote before
      // has been read. A pause in the output proves nothing on a loaded
      // machine.
      read_until_idle(until);
      if (condition(term_)) return true;
    }
    if (now_ms() >= until) return false;
    if (status_) {
      read_until_idle(until);
      return condition(term_);
    }
    pump(20);
  }
}

bool PtyProgram::wait_for_text(std::string_view utf8, int timeout_ms) {
  return wait_for([&](const VirtualTerminal& t) { return t.contains(utf8); }, timeout_ms);
}

void PtyProgram::settle(int ms) {
  const long long until = now_ms() + ms;
  while (now_ms() < until && !status_) pump(10);
  // On a loaded machine the program may not even have read what was sent.
  read_until_idle(now_ms() + WAIT_MS);
}

void PtyProgram::type(std::string_view utf8) {
  term_.type(utf8);
  send_replies();
}

void PtyProgram::key(VTermKey key, VTermModifier mod) {
  term_.key(key, mod);
  send_replies();
}

void PtyProgram::ctrl(char letter) {
  term_.ctrl(letter);
  send_replies();
}

void PtyProgram::alt(char letter) {
  term_.alt(letter);
  send_replies();
}

void PtyProgram::mouse_move(int row, int col) {
  term_.mouse_move(row, col);
  send_replies();
}

void PtyProgram::mouse_click(int button, int row, int col) {
  term_.mouse_button(button, true, row, col);
  term_.mouse_button(button, false, row, col);
  send_replies();
}

void PtyProgram::send_raw(std::string_view bytes) {
  term_.take_replies();
  write_input(bytes);
}

void PtyProgram::resize(int rows, int cols) {
  term_.resize(rows, cols);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_xpixel = static_cast<unsigned short>(cols * cell_width_);
  ws.ws_ypixel = static_cast<unsigned short>(rows * cell_height_);
  ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends the program SIGWINCH
}

void PtyProgram::answer(const std::string& query, std::string reply) {
  for (auto& [q, r] : answers_)
    if (q == query) r = std::move(reply);
}

void PtyProgram::signal(int sig) {
  if (pid_ > 0 && !status_) kill(pid_, sig);
}

void PtyProgram::hang_up() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  slave_ = master_ = -1;
}

std::optional<int> PtyProgram::wait_exit(int timeout_ms) {
  const long long until = now_ms() + timeout_ms;
  while (!status_ && now_ms() < until) pump(20);
  // What it wrote last may still be on its way through the pseudo-terminal.
  if (status_) read_all_written(std::max(until, now_ms() + WAIT_MS));
  return status_;
}

PtyProgram::Options program_options(std::string binary, const TempDir& dir, std::string user_screen) {
  PtyProgram::Options o;
  o.binary = std::move(binary);
  o.working_directory = dir.path();
  o.user_screen = std::move(user_screen);
  return o;
}

bool given_back(const VirtualTerminal& t, std::string_view prompt) {
  return !t.alt_screen() && t.cursor_visible() && t.mouse_mode() == 0 &&
         t.text(0, 0, static_cast<int>(prompt.size())) == prompt;
}

// -------------------------------------------------------------------- TempDir

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillfin-e2e-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace e2e

#include "platform/terminal/terminal_front_end.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <utility>

#include "platform/shutdown_signals.h"

namespace platform::terminal {
namespace {

// What gives the terminal back: cancel any half-written sequence, bracketed
// paste and mouse reports off, colours and cursor back to the terminal's own, auto-wrap as
// it was, then leave the alternate screen (which brings the user's screen
// back). The cursor style and auto-wrap are put back as the terminal said
// they were (the probe asks); a terminal that did not say
// gets its default cursor style and auto-wrap on.
constexpr char RESTORE_START[] = "\x18\x1b[?1006l\x1b[?1003l\x1b[?2004l\x1b[0m\x1b[";
constexpr char RESTORE_END[] = "\x1b[?25h\x1b[?1049l";
// xterm sends Alt-letters as 8-bit characters unless told to send Esc and
// the letter; where it was off, it is turned on and off again at the end.
constexpr char META_ESCAPE_ON[] = "\x1b[?1036h";
constexpr char META_ESCAPE_OFF[] = "\x1b[?1036l";
// Alternate screen, auto-wrap off (the last cell must not scroll), cursor
// hidden until the first frame places it, every mouse motion in SGR form,
// a paste marked as one (bracketed paste).
constexpr char TAKE_OVER[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?1003h\x1b[?1006h\x1b[?2004h";
// How long start-up waits for the device attributes, which end the answers.
constexpr int ATTRIBUTES_WAIT_MS = 150;
// A computation that polls without waiting still gets its screen shown this often.
constexpr int PROGRESS_PRESENT_MS = 100;

// A broken program: the terminal is given back, nothing is saved.
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
constexpr int OTHER_SIGNALS[] = {SIGWINCH, SIGCONT, SIGTSTP};

// State the signal handlers use: plain values written before the handlers
// are installed.
volatile std::sig_atomic_t pending_signal = 0;
// Set once the program is ending on a signal (writing the profile, giving
// the terminal back): from then on no signal cuts that short.
volatile std::sig_atomic_t shutdown_begun = 0;
// When the pending signal came, on the monotonic clock, in milliseconds.
std::atomic<long long> pending_since_ms{0};
static_assert(std::atomic<long long>::is_always_lock_free, "read and written by a signal handler");
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t terminal_taken = 0;
volatile std::sig_atomic_t output_shown = 0;
volatile std::sig_atomic_t meta_escape_set = 0;  // we turned xterm's meta-sends-escape on
int wake_pipe[2] = {-1, -1};
int tty_in = -1, tty_out = -1;
int saved_stdout = -1, saved_stderr = -1, captured_output = -1;
termios saved_termios;
struct sigaction old_actions[NSIG];
// A stack of its own for the crash handler, so that a stack overflow still
// gives the terminal back.
alignas(16) char crash_stack[64 * 1024];
stack_t old_signal_stack;
bool signal_stack_set = false;

TerminalFrontEnd* active = nullptr;

// Async-signal-safe: the shutdown handler reads the clock too.
long long now_ms() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      return;  // the terminal is gone: nothing more to show
    }
  }
}

// The restoring sequence, built before the handlers may use it: two
// buffers, so a signal during a rebuild still finds a whole one.
char restore_text[2][96];
volatile std::sig_atomic_t restore_in_use = 0;

void set_restore(int cursor_style, bool autowrap) {
  const int next = 1 - restore_in_use;
  std::snprintf(restore_text[next], sizeof restore_text[next], "%s%d q\x1b[?7%c%s", RESTORE_START,
                cursor_style, autowrap ? 'h' : 'l', RESTORE_END);
  restore_in_use = next;
}

// Async-signal-safe, as everything the handlers call: the terminal back to
// how it was.
void give_terminal_back() {
  if (!terminal_taken) return;
  terminal_taken = 0;
  if (meta_escape_set) write_all(tty_out, META_ESCAPE_OFF, sizeof META_ESCAPE_OFF - 1);
  const char* restore = restore_text[restore_in_use];
  write_all(tty_out, restore, std::strlen(restore));
  ::tcsetattr(tty_in, TCSANOW, &saved_termios);
}

// Whether the user's locale writes UTF-8, without changing the program's.
bool locale_is_utf8() {
  locale_t loc = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return false;
  const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
  ::freelocale(loc);
  return utf8;
}

// What the program printed while the screen was taken, shown once, on the
// output it was meant for.
void show_captured_output() {
  if (captured_output < 0 || output_shown) return;
  output_shown = 1;
  if (saved_stdout >= 0) ::dup2(saved_stdout, STDOUT_FILENO);
  if (saved_stderr >= 0) ::dup2(saved_stderr, STDERR_FILENO);
  char buf[4096];
  off_t at = 0;
  for (;;) {
    ssize_t n = ::pread(captured_output, buf, sizeof buf, at);
    if (n <= 0) break;
    write_all(STDOUT_FILENO, buf, static_cast<std::size_t>(n));
    at += n;
  }
}

void restore_terminal_now() {
  give_terminal_back();
  show_captured_output();
}

void wake_up() {
  if (wake_pipe[1] >= 0) {
    int saved = errno;
    [[maybe_unused]] ssize_t n = ::write(wake_pipe[1], "x", 1);
    errno = saved;
  }
}

// A closing terminal sends its hang-up twice, the kernel's and the shell's,
// well under a millisecond apart: a signal repeated this soon is the same
// request, not a sign that the program is stuck.
constexpr long long ASKED_AGAIN_MS = 1000;

void on_shutdown_signal(int sig) {
  // The shutdown under way ends the program itself once its write is done.
  if (shutdown_begun) return;
  if (pending_signal) {
    if (now_ms() - pending_since_ms.load() < ASKED_AGAIN_MS) return;
    // Asked again later: the program is not getting to it, so end it here.
    restore_terminal_now();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    ::_exit(128 + sig);
  }
  pending_since_ms.store(now_ms());
  pending_signal = sig;
  wake_up();
}

void on_shutdown_signal_info(int sig, siginfo_t* info, void*) {
  if (raised_by_own_write(sig, info)) return;
  on_shutdown_signal(sig);
}

void on_crash_signal(int sig) {
  restore_terminal_now();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void on_other_signal(int sig) {
  if (sig == SIGWINCH) {
    resized = 1;
  } else if (sig == SIGCONT) {
    continued = 1;
  } else if (sig == SIGTSTP) {
    // Stopped from outside: the terminal goes back to the shell meanwhile.
    give_terminal_back();
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGTSTP);
    struct sigaction sa {};
    sa.sa_handler = on_other_signal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTSTP, &sa, nullptr);
    continued = 1;
  }
  wake_up();
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, &old_actions[sig]);
}

void install_with_info(int sig, void (*handler)(int, siginfo_t*, void*)) {
  struct sigaction sa {};
  sa.sa_sigaction = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_SIGINFO;
  ::sigaction(sig, &sa, &old_actions[sig]);
}

// Raw input: every byte as it comes, no echo, Ctrl-C and Ctrl-Z as keys.
void enter_raw_mode(int fd) {
  termios raw = saved_termios;
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &raw);
  terminal_taken = 1;
}

void at_exit_restore() {
  if (active) active->close();
}

// Mouse positions come in terminal cells from the terminal's corner; the
// program's are from the text screen's, which may be centred away from it.
void deliver(const std::vector<InputEvent>& events, TextOrigin origin, bool& got) {
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::Answer:
        continue;
      case InputEvent::Kind::Paste:
        push_paste(e.text);
        break;
      case InputEvent::Kind::Key:
        for (int i = 0; i < e.count; ++i) push_key(e.bytes[i]);
        break;
      case InputEvent::Kind::Mouse:
        push_mouse(e.mask, e.buttons, e.x - origin.col * 8, e.y - origin.row * 8);
        break;
      case InputEvent::Kind::Break:
        push_break();
        break;
    }
    got = true;
  }
}

bool asks_to_quit(const std::vector<InputEvent>& events) {
  return std::any_of(events.begin(), events.end(), [](const InputEvent& e) {
    return e.kind == InputEvent::Kind::Key && e.count == 1 &&
           (e.bytes[0] == SIZE_MESSAGE_QUIT_KEY || e.bytes[0] == (SIZE_MESSAGE_QUIT_KEY | 0x20));
  });
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd() = default;

TerminalFrontEnd::~TerminalFrontEnd() { close(); }

bool TerminalFrontEnd::open(std::string& error, int in_fd, int out_fd) {
  if (open_) return true;
  if (active) {
    error = "the terminal is already taken over";
    return false;
  }
  if (!::isatty(in_fd) || !::isatty(out_fd)) {
    error = "this program runs in a terminal: its input and output must be one";
    return false;
  }
  unfit_ = false;
  const char* term = std::getenv("TERM");
  if (term && std::strcmp(term, "dumb") == 0) {
    // It cannot move the cursor nor show colours: nothing is sent to it.
    unfit_ = true;
    error = "this terminal (TERM=dumb) cannot show the program's screens; run it in a terminal "
            "emulator or on the console";
    return false;
  }
  if (::tcgetattr(in_fd, &saved_termios) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  probe_ = std::make_unique<Probe>(probe_environment(environ, locale_is_utf8()));
  mouse_ = probe_->mouse();
  caps_ = probe_->caps();
  renderer_.set_depth(caps_.depth);
  input_ = InputParser();

  if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot set up the signal handling: ") + std::strerror(errno);
    return false;
  }
  in_ = in_fd;
  out_ = ::fcntl(out_fd, F_DUPFD_CLOEXEC, 3);
  out_owned_ = out_ >= 0;
  if (!out_owned_) out_ = out_fd;
  tty_in = in_;
  tty_out = out_;

  // What the program prints while the screen is ours would vanish with the
  // alternate screen: it is kept and shown once the terminal is back.
  if (out_fd == STDOUT_FILENO) {
    std::fflush(stdout);
    std::fflush(stderr);
    captured_output = ::memfd_create("quillfin-output", MFD_CLOEXEC);
    output_shown = 0;
    if (captured_output >= 0) {
      saved_stdout = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
      saved_stderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
      ::dup2(captured_output, STDOUT_FILENO);
      ::dup2(captured_output, STDERR_FILENO);
    }
  }

  set_restore(0, true);
  enter_raw_mode(in_);
  pending_signal = 0;
  shutdown_begun = 0;
  resized = 0;
  continued = 0;
  for (int sig : SHUTDOWN_SIGNALS) install_with_info(sig, on_shutdown_signal_info);
  stack_t ss{};
  ss.ss_sp = crash_stack;
  ss.ss_size = sizeof crash_stack;
  signal_stack_set = ::sigaltstack(&ss, &old_signal_stack) == 0;
  for (int sig : CRASH_SIGNALS) install(sig, on_crash_signal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  for (int sig : OTHER_SIGNALS) install(sig, on_other_signal, SA_RESTART);
  active = this;
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(at_exit_restore);
    at_exit_registered = true;
  }
  open_ = true;

  update_size();
  write_out(probe_->questions_before_take_over() + TAKE_OVER + probe_->questions());
  // Wait a little for the answers; keys typed meanwhile are kept.
  const long long until = now_ms() + ATTRIBUTES_WAIT_MS;
  while (!probe_->attributes_seen()) {
    long long left = until - now_ms();
    if (left <= 0) break;
    read_input(static_cast<int>(left));
  }
  set_restore(probe_->cursor_style().value_or(0), probe_->autowrap());
  // The screens are code page 437 shown as UTF-8: a terminal that does not
  // take it would show them garbled.
  if (!probe_->shows_utf8().value_or(false)) {
    close();
    unfit_ = true;
    error = "the locale's character set is not UTF-8 and this terminal does not show UTF-8; set "
            "LC_ALL or LANG to a UTF-8 locale (such as C.UTF-8) in a terminal that shows it";
    return false;
  }
  std::string warning;
  learn_caps(&warning);
  if (!warning.empty()) std::fprintf(stderr, "quillfin: %s\n", warning.c_str());
  meta_escape_set = 0;
  if (probe_->meta_escape_off()) {
    write_out(META_ESCAPE_ON);
    meta_escape_set = 1;
  }
  renderer_.invalidate();
  last_present_ms_ = now_ms();  // start-up is not a computation to show the progress of
  return true;
}

void TerminalFrontEnd::close() {
  if (!open_) return;
  open_ = false;
  std::fflush(stdout);
  std::fflush(stderr);
  ::tcdrain(out_);
  restore_terminal_now();
  for (int sig : SHUTDOWN_SIGNALS) ::sigaction(sig, &old_actions[sig], nullptr);
  for (int sig : CRASH_SIGNALS) ::sigaction(sig, &old_actions[sig], nullptr);
  if (signal_stack_set) ::sigaltstack(&old_signal_stack, nullptr);
  signal_stack_set = false;
  for (int sig : OTHER_SIGNALS) ::sigaction(sig, &old_actions[sig], nullptr);
  for (int* fd : {&captured_output, &saved_stdout, &saved_stderr, &wake_pipe[0], &wake_pipe[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  if (out_owned_) ::close(out_);
  out_owned_ = false;
  tty_in = tty_out = in_ = out_ = -1;
  active = nullptr;
  if (&front_end() == this) set_front_end(nullptr);
}

bool TerminalFrontEnd::screen_hidden() const {
  return caps_.rows < TEXT_ROWS || caps_.cols < TEXT_COLS;
}

void TerminalFrontEnd::update_size() {
  winsize ws{};
  if (::ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    probe_->set_size(ws.ws_row, ws.ws_col, ws.ws_xpixel, ws.ws_ypixel);
  learn_caps(nullptr);
}

void TerminalFrontEnd::learn_caps(std::string* warning) {
  caps_ = probe_->caps(warning);
  if (caps_.depth != renderer_.depth()) renderer_.set_depth(caps_.depth);
}

TextOrigin TerminalFrontEnd::mouse_origin() const {
  return showing_graphics_ ? TextOrigin{} : text_screen_origin(caps_.rows, caps_.cols);
}

void TerminalFrontEnd::write_out(const std::string& bytes) {
  if (out_ >= 0) write_all(out_, bytes.data(), bytes.size());
}

void TerminalFrontEnd::present() {
  if (!open_) return;
  frame_.clear();
  // Too small a terminal shows the size message over the chart as over the
  // menus; the chart comes back whole when it grows.
  if (graphics().active && !screen_hidden()) {
    if (!showing_graphics_) {
      showing_graphics_ = true;
      graphics_view_.invalidate();
      frame_ += "\x1b[?25l";
    }
    graphics_view_.render(graphics(), caps_, frame_);
    // The picture covers the text screen: it is drawn afresh when it returns.
    renderer_.invalidate();
  } else {
    if (showing_graphics_) {
      graphics_view_.leave(frame_);
      graphics_view_.invalidate();
    }
    showing_graphics_ = false;
    CursorState cursor;
    bios_get_cursor(cursor.row, cursor.col);
    bios_get_cursor_shape(cursor.start, cursor.end);
    cursor.visible = cursor_visible();
    renderer_.render(video_memory(), cursor, caps_.rows, caps_.cols, frame_);
  }
  write_out(frame_);
  last_present_ms_ = now_ms();
}

void TerminalFrontEnd::handle_wakeups() {
  char drain[64];
  while (::read(wake_pipe[0], drain, sizeof drain) > 0) {
  }
  if (pending_signal) end_by_signal(pending_signal);
  if (continued) {
    // Back from a stop: the terminal is taken again if it was given back,
    // and redrawn whatever was written over it meanwhile.
    continued = 0;
    const bool given_back = !terminal_taken;
    enter_raw_mode(in_);
    if (given_back) {
      write_out(TAKE_OVER);
      if (meta_escape_set) write_out(META_ESCAPE_ON);
    }
    resized = 1;
  }
  if (resized) {
    resized = 0;
    // What follows the window (the sixel area, up to the terminal's
    // largest image) is asked again; the answers redraw the picture.
    write_out(probe_->questions_after_resize());
    update_size();
    renderer_.invalidate();
    graphics_view_.invalidate();
    present();
  }
}

void TerminalFrontEnd::quit_from_size_message() {
  // As the quit entry ends the program: the profile written, the terminal
  // given back, status 0.
  run_shutdown_hooks();
  close();
  std::fflush(stdout);
  std::exit(0);
}

void TerminalFrontEnd::end_by_signal(int sig) {
  shutdown_begun = 1;
  run_shutdown_hooks();
  close();
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

bool TerminalFrontEnd::read_input(int timeout_ms) {
  bool got = false;
  const int held = input_.held_ms();
  int wait = timeout_ms;
  if (held >= 0) {
    int left = std::max(0, static_cast<int>(input_ms_ + held - now_ms()));
    if (wait < 0 || wait > left) wait = left;
  }
  pollfd fds[2] = {{in_, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
  int n = ::poll(fds, 2, wait);
  if (n < 0 && errno != EINTR) return false;
  if (n < 0 || fds[1].revents) handle_wakeups();
  if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buf[4096];
    ssize_t r = ::read(in_, buf, sizeof buf);
    if (r > 0) {
      input_ms_ = now_ms();
      input_.push(std::string_view(buf, static_cast<std::size_t>(r)), input_ms_);
    } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
      end_by_signal(SIGHUP);  // the terminal has gone away
    }
  }
  std::vector<InputEvent> events = input_.take();
  if (input_.held_ms() >= 0 && now_ms() - input_ms_ >= input_.held_ms()) {
    std::vector<InputEvent> rest = input_.flush(now_ms());
    events.insert(events.end(), rest.begin(), rest.end());
  }
  std::string follow_up;
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::Answer) probe_->take(e.answer, follow_up);
  }
  write_out(follow_up);
  // While only the size message shows, keys and the mouse would act on a
  // screen nobody sees: they are dropped (the terminal's answers still
  // count), all but the key the message names to quit.
  if (!screen_hidden()) deliver(events, mouse_origin(), got);
  else if (asks_to_quit(events)) quit_from_size_message();
  if (got_answers_ != probe_->changes()) {
    // A late answer to the start-up questions, or the sixel area after a
    // resize: what is on the screen is drawn again to suit it.
    got_answers_ = probe_->changes();
    const TerminalCaps before = caps_;
    learn_caps(nullptr);
    if (showing_graphics_ && !(before == caps_)) {
      graphics_view_.invalidate();
      present();
    }
  }
  return got;
}

void TerminalFrontEnd::poll(int timeout_ms) {
  if (!open_) return;
  if (timeout_ms == 0) {
    if (now_ms() - last_present_ms_ >= PROGRESS_PRESENT_MS) present();
    read_input(0);
    return;
  }
  const long long until = now_ms() + timeout_ms;
  for (;;) {
    int wait = -1;
    if (timeout_ms > 0) wait = static_cast<int>(std::max(0LL, until - now_ms()));
    if (read_input(wait)) return;
    if (timeout_ms > 0 && now_ms() >= until) return;
  }
}

void TerminalFrontEnd::sleep_ms(int ms) {
  if (!open_) return;
  const long long until = now_ms() + ms;
  for (long long left = ms; left > 0; left = until - now_ms()) read_input(static_cast<int>(left));
}

void TerminalFrontEnd::beep(int, int) { write_out("\a"); }

bool terminal_available() {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) return true;
  const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (tty < 0) return false;
  ::close(tty);
  return true;
}

int run_in_terminal(const std::function<int()>& program) {
  TerminalFrontEnd term;
  std::string error;
  // With its input or output redirected the program still runs on the
  // controlling terminal, if there is one.
  int tty = -1;
  bool opened = false;
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    opened = term.open(error);
  } else if ((tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC)) >= 0) {
    opened = term.open(error, tty, tty);
  } else {
    error = "this program runs in a terminal, and there is none";
  }
  if (!opened) {
    if (tty >= 0) ::close(tty);
    std::fprintf(stderr, "quillfin: %s\n", error.c_str());
    return term.unfit() ? 2 : 1;
  }
  set_front_end(&term);
  int status = 0;
  try {
    status = program();
  } catch (const std::exception& e) {
    term.close();
    if (tty >= 0) ::close(tty);
    std::fprintf(stderr, "quillfin: %s\n", e.what());
    return 1;
  }
  term.close();
  if (tty >= 0) ::close(tty);
  return status;
}

}  // namespace platform::terminal

#include "platform/terminal/terminal_front_end.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <utility>

namespace platform::terminal {
namespace {

// How long start-up waits for the device attributes, which end the answers.
constexpr int ATTRIBUTES_WAIT_MS = 150;
// A computation that polls without waiting still gets its screen shown this often.
constexpr int PROGRESS_PRESENT_MS = 100;

TerminalFrontEnd* active = nullptr;

long long now_ms() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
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
  ProbeEnvironment env = probe_environment(environ, locale_writes_utf8());
  input_ = InputParser(env.remote ? InputParser::REMOTE_ESC_WAIT_MS : InputParser::ESC_WAIT_MS);
  probe_ = std::make_unique<Probe>(std::move(env));
  mouse_ = probe_->mouse();
  caps_ = probe_->caps();
  presenter_.set_depth(caps_.depth);

  if (!tty_.take(in_fd, out_fd, error)) return false;
  active = this;
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(at_exit_restore);
    at_exit_registered = true;
  }
  open_ = true;

  update_size();
  write_out(probe_->questions_before_take_over() + std::string(Tty::take_over_screen()) + probe_->questions());
  // Wait a little for the answers; keys typed meanwhile are kept.
  const long long until = now_ms() + ATTRIBUTES_WAIT_MS;
  while (!probe_->attributes_seen()) {
    long long left = until - now_ms();
    if (left <= 0) break;
    read_input(static_cast<int>(left));
  }
  tty_.set_restore(probe_->cursor_style().value_or(0), probe_->autowrap());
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
  if (probe_->meta_escape_off()) tty_.turn_on_meta_escape();
  presenter_.invalidate();
  last_present_ms_ = now_ms();  // start-up is not a computation to show the progress of
  return true;
}

void TerminalFrontEnd::close() {
  if (!open_) return;
  open_ = false;
  tty_.give_back();
  active = nullptr;
  if (&front_end() == this) set_front_end(nullptr);
}

void TerminalFrontEnd::update_size() {
  winsize ws{};
  if (::ioctl(tty_.out(), TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    probe_->set_size(ws.ws_row, ws.ws_col, ws.ws_xpixel, ws.ws_ypixel);
  learn_caps(nullptr);
}

void TerminalFrontEnd::learn_caps(std::string* warning) {
  caps_ = probe_->caps(warning);
  presenter_.set_depth(caps_.depth);
}

void TerminalFrontEnd::write_out(const std::string& bytes) { tty_.write(bytes); }

void TerminalFrontEnd::present() {
  if (!open_) return;
  frame_.clear();
  CursorState cursor;
  bios_get_cursor(cursor.row, cursor.col);
  bios_get_cursor_shape(cursor.start, cursor.end);
  cursor.visible = cursor_visible();
  presenter_.frame(graphics(), video_memory(), cursor, caps_, frame_);
  write_out(frame_);
  last_present_ms_ = now_ms();
}

void TerminalFrontEnd::handle_wakeups() {
  const Tty::Wakeups w = tty_.take_wakeups();
  if (w.shutdown_signal) end_by_signal(w.shutdown_signal);
  if (w.resized) {
    // What follows the window (the sixel area, up to the terminal's
    // largest image) is asked again; the answers redraw the picture.
    write_out(probe_->questions_after_resize());
    update_size();
    presenter_.invalidate();
    present();
  }
}

void TerminalFrontEnd::quit_from_size_message() {
  // As the quit entry ends the program: the profile written, the terminal
  // given back, and what the write has to tell said after it, with its status.
  const ShutdownReport report = run_shutdown_hooks();
  close();
  std::fflush(stdout);
  if (!report.message.empty()) std::fputs(report.message.c_str(), stderr);
  std::exit(report.status);
}

void TerminalFrontEnd::end_by_signal(int sig) {
  Tty::begin_shutdown();
  const ShutdownReport report = run_shutdown_hooks();
  close();
  // A terminal that is still there (SIGTERM, say) hears of a failed save.
  if (!report.message.empty()) std::fputs(report.message.c_str(), stderr);
  Tty::die_of(sig);
}

bool TerminalFrontEnd::read_input(int timeout_ms) {
  bool got = false;
  const int held = input_.held_ms();
  int wait = timeout_ms;
  if (held >= 0) {
    int left = std::max(0, static_cast<int>(input_ms_ + held - now_ms()));
    if (wait < 0 || wait > left) wait = left;
  }
  pollfd fds[2] = {{tty_.in(), POLLIN, 0}, {tty_.wake_fd(), POLLIN, 0}};
  int n = ::poll(fds, 2, wait);
  if (n < 0 && errno != EINTR) return false;
  if (n < 0 || fds[1].revents) handle_wakeups();
  if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buf[4096];
    ssize_t r = ::read(tty_.in(), buf, sizeof buf);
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
  if (!ScreenPresenter::too_small(caps_)) deliver(events, presenter_.mouse_origin(caps_), got);
  else if (asks_to_quit(events)) quit_from_size_message();
  if (got_answers_ != probe_->changes()) {
    // A late answer to the start-up questions (over a slow link, after the
    // first frame), or the sixel area after a resize: what is on the screen
    // is drawn again to suit it, the text screen in its colours too.
    got_answers_ = probe_->changes();
    const TerminalCaps before = caps_;
    learn_caps(nullptr);
    const bool shown = last_present_ms_ > 0;  // start-up has drawn nothing yet
    if (shown && !(before == caps_)) {
      presenter_.caps_changed();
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

#include "platform/terminal/tty/tty.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/shutdown_signals.h"

namespace platform::terminal {
namespace {

// What gives the terminal back: cancel any half-written sequence, bracketed
// paste and mouse reports off, colours and cursor back to the terminal's
// own, the cursor style and auto-wrap as they were (set_restore), then leave
// the alternate screen (which brings the user's screen back).
constexpr char RESTORE_START[] = "\x18\x1b[?1006l\x1b[?1003l\x1b[?2004l\x1b[0m\x1b[";
constexpr char RESTORE_END[] = "\x1b[?25h\x1b[?1049l";
constexpr char META_ESCAPE_ON[] = "\x1b[?1036h";
constexpr char META_ESCAPE_OFF[] = "\x1b[?1036l";
// Alternate screen, auto-wrap off (the last cell must not scroll), cursor
// hidden until the first frame places it, every mouse motion in SGR form,
// a paste marked as one (bracketed paste).
constexpr char TAKE_OVER[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?1003h\x1b[?1006h\x1b[?2004h";

// A broken program: the terminal is given back, nothing is saved.
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
constexpr int OTHER_SIGNALS[] = {SIGWINCH, SIGCONT, SIGTSTP};

// A closing terminal sends its hang-up twice, the kernel's and the shell's,
// well under a millisecond apart: a signal repeated this soon is the same
// request, not a sign that the program is stuck.
constexpr long long ASKED_AGAIN_MS = 1000;

// Everything the signal handlers read or write, and nothing else: plain
// values, set before the handlers are installed.
struct SignalState {
  volatile std::sig_atomic_t pending_signal = 0;
  // Set once the program is ending on a signal (writing the profile, giving
  // the terminal back): from then on no signal cuts that short.
  volatile std::sig_atomic_t shutdown_begun = 0;
  // When the pending signal came, on the monotonic clock, in milliseconds.
  std::atomic<long long> pending_since_ms{0};
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t continued = 0;
  volatile std::sig_atomic_t terminal_taken = 0;
  volatile std::sig_atomic_t output_shown = 0;
  volatile std::sig_atomic_t meta_escape_set = 0;  // we turned xterm's meta-sends-escape on
  int wake_pipe[2] = {-1, -1};
  int tty_in = -1, tty_out = -1;
  int saved_stdout = -1, saved_stderr = -1, captured_output = -1;
  termios saved_termios{};
  // The restoring sequence, built before the handlers may use it: two
  // buffers, so a signal during a rebuild still finds a whole one.
  char restore_text[2][96] = {};
  volatile std::sig_atomic_t restore_in_use = 0;
  // A stack of its own for the crash handler, so that a stack overflow
  // still gives the terminal back.
  alignas(16) char crash_stack[64 * 1024];
};
static_assert(std::atomic<long long>::is_always_lock_free, "read and written by a signal handler");

SignalState signals;
// What the handlers replaced, put back on give_back().
struct sigaction old_actions[NSIG];
stack_t old_signal_stack;
bool signal_stack_set = false;
bool one_taken = false;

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

// Async-signal-safe, as everything the handlers call: the terminal back to
// how it was.
void give_terminal_back() {
  if (!signals.terminal_taken) return;
  signals.terminal_taken = 0;
  if (signals.meta_escape_set) write_all(signals.tty_out, META_ESCAPE_OFF, sizeof META_ESCAPE_OFF - 1);
  const char* restore = signals.restore_text[signals.restore_in_use];
  write_all(signals.tty_out, restore, std::strlen(restore));
  ::tcsetattr(signals.tty_in, TCSANOW, &signals.saved_termios);
}

// What the program printed while the screen was taken, shown once, on the
// output it was meant for.
void show_captured_output() {
  if (signals.captured_output < 0 || signals.output_shown) return;
  signals.output_shown = 1;
  if (signals.saved_stdout >= 0) ::dup2(signals.saved_stdout, STDOUT_FILENO);
  if (signals.saved_stderr >= 0) ::dup2(signals.saved_stderr, STDERR_FILENO);
  char buf[4096];
  off_t at = 0;
  for (;;) {
    ssize_t n = ::pread(signals.captured_output, buf, sizeof buf, at);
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
  if (signals.wake_pipe[1] >= 0) {
    int saved = errno;
    [[maybe_unused]] ssize_t n = ::write(signals.wake_pipe[1], "x", 1);
    errno = saved;
  }
}

void on_shutdown_signal(int sig) {
  // The shutdown under way ends the program itself once its write is done.
  if (signals.shutdown_begun) return;
  if (signals.pending_signal) {
    if (now_ms() - signals.pending_since_ms.load() < ASKED_AGAIN_MS) return;
    // Asked again later: the program is not getting to it, so end it here.
    restore_terminal_now();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    ::_exit(128 + sig);
  }
  signals.pending_since_ms.store(now_ms());
  signals.pending_signal = sig;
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

// A sanitizer of a test build that finds a fault ends the program inside
// its runtime, past every signal handler and exit hook, with its report in
// the captured output. Each runtime loaded (the address sanitizer's and the
// undefined-behaviour one keep a setting each) is asked to give the
// terminal back first, which shows the report. A build without them has
// none to ask.
using DeathCallbackSetter = void (*)(void (*)());

int ask_sanitizer_runtime(dl_phdr_info* info, std::size_t, void*) {
  void* object = info->dlpi_name && info->dlpi_name[0] ? ::dlopen(info->dlpi_name, RTLD_NOLOAD | RTLD_LAZY) : nullptr;
  if (!object) return 0;
  if (auto set = reinterpret_cast<DeathCallbackSetter>(::dlsym(object, "__sanitizer_set_death_callback")))
    set(restore_terminal_now);
  ::dlclose(object);
  return 0;
}

void show_sanitizer_reports() {
  // A runtime linked into the program itself (clang's), then those loaded as libraries (gcc's).
  if (auto set = reinterpret_cast<DeathCallbackSetter>(::dlsym(RTLD_DEFAULT, "__sanitizer_set_death_callback")))
    set(restore_terminal_now);
  ::dl_iterate_phdr(ask_sanitizer_runtime, nullptr);
}

// Async-signal-safe: sig as if no handler of ours were there (stopped, or
// ended by it), unblocked so that it acts at once.
void take_default_action(int sig) {
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
}

void on_other_signal(int sig) {
  if (sig == SIGWINCH) {
    signals.resized = 1;
  } else if (sig == SIGCONT) {
    signals.continued = 1;
  } else if (sig == SIGTSTP) {
    // Stopped from outside: the terminal goes back to the shell meanwhile.
    give_terminal_back();
    take_default_action(SIGTSTP);
    struct sigaction sa {};
    sa.sa_handler = on_other_signal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTSTP, &sa, nullptr);
    signals.continued = 1;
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
  termios raw = signals.saved_termios;
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &raw);
  signals.terminal_taken = 1;
}

}  // namespace

Tty::~Tty() { give_back(); }

std::string_view Tty::take_over_screen() { return TAKE_OVER; }

bool Tty::take(int in_fd, int out_fd, std::string& error) {
  if (taken()) return true;
  if (one_taken) {
    error = "the terminal is already taken over";
    return false;
  }
  if (::tcgetattr(in_fd, &signals.saved_termios) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  if (::pipe2(signals.wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot set up the signal handling: ") + std::strerror(errno);
    return false;
  }
  one_taken = true;
  in_ = in_fd;
  out_ = ::fcntl(out_fd, F_DUPFD_CLOEXEC, 3);
  out_owned_ = out_ >= 0;
  if (!out_owned_) out_ = out_fd;
  signals.tty_in = in_;
  signals.tty_out = out_;

  // What the program prints while the screen is ours would vanish with the
  // alternate screen: it is kept and shown once the terminal is back.
  if (out_fd == STDOUT_FILENO) {
    std::fflush(stdout);
    std::fflush(stderr);
    signals.captured_output = ::memfd_create("quillfin-output", MFD_CLOEXEC);
    signals.output_shown = 0;
    if (signals.captured_output >= 0) {
      signals.saved_stdout = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
      signals.saved_stderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
      ::dup2(signals.captured_output, STDOUT_FILENO);
      ::dup2(signals.captured_output, STDERR_FILENO);
    }
  }

  set_restore(0, true);
  signals.meta_escape_set = 0;
  enter_raw_mode(in_);
  signals.pending_signal = 0;
  signals.shutdown_begun = 0;
  signals.resized = 0;
  signals.continued = 0;
  for (int sig : SHUTDOWN_SIGNALS) install_with_info(sig, on_shutdown_signal_info);
  stack_t ss{};
  ss.ss_sp = signals.crash_stack;
  ss.ss_size = sizeof signals.crash_stack;
  signal_stack_set = ::sigaltstack(&ss, &old_signal_stack) == 0;
  for (int sig : CRASH_SIGNALS) install(sig, on_crash_signal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  for (int sig : OTHER_SIGNALS) install(sig, on_other_signal, SA_RESTART);
  show_sanitizer_reports();
  return true;
}

void Tty::give_back() {
  if (!taken()) return;
  std::fflush(stdout);
  std::fflush(stderr);
  ::tcdrain(out_);
  restore_terminal_now();
  for (int sig : SHUTDOWN_SIGNALS) ::sigaction(sig, &old_actions[sig], nullptr);
  for (int sig : CRASH_SIGNALS) ::sigaction(sig, &old_actions[sig], nullptr);
  if (signal_stack_set) ::sigaltstack(&old_signal_stack, nullptr);
  signal_stack_set = false;
  for (int sig : OTHER_SIGNALS) ::sigaction(sig, &old_actions[sig], nullptr);
  for (int* fd : {&signals.captured_output, &signals.saved_stdout, &signals.saved_stderr, &signals.wake_pipe[0],
                  &signals.wake_pipe[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  if (out_owned_) ::close(out_);
  out_owned_ = false;
  signals.tty_in = signals.tty_out = in_ = out_ = -1;
  one_taken = false;
}

void Tty::set_restore(int cursor_style, bool autowrap) {
  const int next = 1 - signals.restore_in_use;
  std::snprintf(signals.restore_text[next], sizeof signals.restore_text[next], "%s%d q\x1b[?7%c%s",
                RESTORE_START, cursor_style, autowrap ? 'h' : 'l', RESTORE_END);
  signals.restore_in_use = next;
}

void Tty::turn_on_meta_escape() {
  write(META_ESCAPE_ON);
  signals.meta_escape_set = 1;
}

void Tty::write(std::string_view bytes) const {
  if (out_ >= 0) write_all(out_, bytes.data(), bytes.size());
}

int Tty::wake_fd() const { return signals.wake_pipe[0]; }

Tty::Wakeups Tty::take_wakeups() {
  char drain[64];
  while (::read(signals.wake_pipe[0], drain, sizeof drain) > 0) {
  }
  Wakeups w;
  w.shutdown_signal = signals.pending_signal;
  if (w.shutdown_signal) return w;
  if (signals.continued) {
    // Back from a stop: the terminal is taken again if it was given back,
    // and redrawn whatever was written over it meanwhile.
    signals.continued = 0;
    const bool given_back = !signals.terminal_taken;
    enter_raw_mode(in_);
    if (given_back) {
      write(TAKE_OVER);
      if (signals.meta_escape_set) write(META_ESCAPE_ON);
    }
    signals.resized = 1;
  }
  if (signals.resized) {
    signals.resized = 0;
    w.resized = true;
  }
  return w;
}

void Tty::begin_shutdown() { signals.shutdown_begun = 1; }

void Tty::die_of(int sig) {
  take_default_action(sig);
  ::_exit(128 + sig);
}

}  // namespace platform::terminal

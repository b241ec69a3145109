// The signals that end the program from outside: every one whose default
// action would end it, but for the crashes (after those nothing is saved
// from a broken program). Each front end ends the program on them as on a
// quit asked from outside: the profile saved, the screen given back.
#pragma once

#include <signal.h>
#include <unistd.h>

namespace platform {

inline constexpr int SHUTDOWN_SIGNALS[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,
                                           SIGALRM, SIGPIPE,   SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPROF,
                                           SIGPOLL, SIGPWR,    SIGSTKFLT};

// A write to a closed pipe or past the file size limit raises SIGPIPE or
// SIGXFSZ in the writer itself: no request to end. The write fails
// instead, and the program says so.
inline bool raised_by_own_write(int sig, const siginfo_t* info) {
  return (sig == SIGPIPE || sig == SIGXFSZ) && info && info->si_code == SI_USER && info->si_pid == ::getpid();
}

}  // namespace platform

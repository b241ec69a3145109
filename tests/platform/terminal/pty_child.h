// A child process on a pseudo-terminal of its own, for tests of the
// terminal front end: what it writes to the terminal, and one answer sent
// back the way a terminal answers a query.
#pragma once

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace terminal_test {

// Runs body in a child on a new pseudo-terminal; returns what the child
// wrote to the terminal, and its wait status. Once what it wrote holds
// query, answer goes back to it. The child's locale is a UTF-8 one
// whatever the user's: this terminal answers nothing else, so under any
// other the front end would rightly refuse it.
inline std::string run_on_pty(void (*body)(), int& status, std::string_view query = {},
                              std::string_view answer = {}) {
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("TERM", "xterm-256color", 1);
    body();
    ::_exit(0);
  }
  std::string out;
  if (pid < 0) return out;
  bool answered = query.empty();
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) break;
    char buf[4096];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    if (!answered && out.find(query) != std::string::npos) {
      answered = true;
      if (::write(master, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) break;
    }
  }
  ::waitpid(pid, &status, 0);
  ::close(master);
  return out;
}

}  // namespace terminal_test

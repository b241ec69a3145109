// The interactive program: the shell runs from start-up to quit with the
// user's terminal as the PC's screen, keyboard and mouse. Its one message
// goes to standard output once the terminal is the user's again.
#include <cstdio>
#include <string>

#include "platform/terminal/terminal_front_end.h"
#include "shell/program.h"

int main() {
  std::string message;
  const int status = platform::terminal::run_in_terminal([&message] {
    message = shell::program_run();
    return 0;
  });
  if (!message.empty()) std::fputs(message.c_str(), stdout);
  return status;
}

// The interactive program: the shell runs from start-up to quit with the
// user's terminal as the PC's screen, keyboard and mouse. Its one message
// goes to standard output once the terminal is the user's again.
#include <cstdio>
#include <string>

#include "chart/graphics_mode.h"
#include "platform/terminal/terminal_front_end.h"
#include "shell/program.h"

int main() {
  std::string message;
  const int status = platform::terminal::run_in_terminal([&message] {
    try {
      message = shell::program_run();
      return 0;
    } catch (const chart::GraphicsFatal& fatal) {
      // Graphics could not be had: the one fatal error, told once the
      // terminal is back.
      message = fatal.message;
      return 1;
    }
  });
  if (!message.empty()) std::fputs(message.c_str(), stdout);
  return status;
}

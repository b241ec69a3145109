// quillfin-report: the engine and the chart from the command line, for
// scripting and for checking predictions without the interactive screens.
#include <csignal>

#include "command_line.h"

int main(int argc, char** argv) {
  // The program's files and its output refuse a write past the file size
  // limit (ulimit -f) before making it; the help and the messages on
  // standard error are written by the C and C++ libraries, where such a
  // write would end the program by the signal's default. Ignored, the write
  // fails as on a full disk and the program ends as it would then.
  std::signal(SIGXFSZ, SIG_IGN);
  return report::run_command_line(argc, argv);
}

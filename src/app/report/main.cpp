// quillfin-report: the engine and the chart from the command line, for
// scripting and for checking predictions without the interactive screens.
#include <csignal>

#include "command_line.h"

int main(int argc, char** argv) {
  // Past the file size limit (ulimit -f) a write fails and the job with it,
  // told, its file beside the old one removed; the signal's default would
  // end the program there and leave that file behind.
  std::signal(SIGXFSZ, SIG_IGN);
  return report::run_command_line(argc, argv);
}

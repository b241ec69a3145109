// quillfin-report: the engine and the chart from the command line, for
// scripting and for checking predictions without the interactive screens.
#include "command_line.h"

int main(int argc, char** argv) {
  return report::run_command_line(argc, argv);
}

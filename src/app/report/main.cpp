// quillfin-report: the engine and the chart from the command line, for
// scripting and for checking predictions without the interactive screens.
#include "command_line.h"

int main(int argc, char** argv) {
  CLI::App app{"Quillfin's predictions from the command line."};
  app.name("quillfin-report");
  report::Result result;

  // One line per command:
  report::register_events_command(app, result);
  report::register_places_command(app, result);
  report::register_print_command(app, result);
  report::register_curve_command(app, result);
  report::register_chart_command(app, result);

  return report::run(app, argc, argv, result);
}

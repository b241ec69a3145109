#include "command_line.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "parse_arguments.h"
#include "platform/file_replace.h"

namespace report {

namespace {

// "events, places, print, curve or chart"
std::string command_names(CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
    names.push_back(command->get_name());
  return app::word_list(names);
}

}  // namespace

int run(CLI::App& app, int argc, char** argv, Result& result) {
  // At most one command; none is told below, so that a word that is no
  // command is named as such rather than answered with a missing command.
  app.require_subcommand(0, 1);
  app::set_up_help(app);
  if (const std::optional<int> status = app::parse_arguments(app, argc, argv)) return *status;
  if (app.get_subcommands().empty()) {
    app::tell_error(app.get_name(), "name a command: " + command_names(app) + " (" + app.get_name() +
                                        " --help lists them)");
    return EXIT_BAD_INPUT;
  }
  if (result.status != 0) {
    app::tell_error(app.get_name(), result.error);
    return result.status;
  }
  // Written as the program's files are: a file past the file size limit
  // (ulimit -f) takes nothing more, and the failure is told.
  const bool flushed = std::fflush(stdout) == 0;
  if (!flushed || !platform::write_fully(STDOUT_FILENO, result.output.data(), result.output.size())) {
    std::fprintf(stderr, "quillfin-report: cannot write the output\n");
    return 1;
  }
  return 0;
}

int run_command_line(int argc, char** argv) {
  CLI::App app{"Quillfin's predictions from the command line."};
  app.name("quillfin-report");
  Result result;

  // One line per command:
  register_events_command(app, result);
  register_places_command(app, result);
  register_print_command(app, result);
  register_curve_command(app, result);
  register_chart_command(app, result);
  register_best_command(app, result);

  return run(app, argc, argv, result);
}

}  // namespace report

#include "command_line.h"

#include <cstdio>
#include <iostream>

namespace report {

int run(CLI::App& app, int argc, char** argv, Result& result) {
  app.require_subcommand(1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError& e) {
    result = bad_input(e.what());
  }
  if (result.status != 0) {
    std::string line = result.error;
    // One line, whatever the message holds.
    for (char& c : line)
      if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "quillfin-report: %s\n", line.c_str());
    return result.status;
  }
  std::fwrite(result.output.data(), 1, result.output.size(), stdout);
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "quillfin-report: cannot write the output\n");
    return 1;
  }
  return 0;
}

}  // namespace report

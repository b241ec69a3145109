// The command-line frame both programs share: --help and --version answered
// on standard output, anything not understood told in one line on standard
// error with exit status 2. Nothing here touches the terminal.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "quillfin_version.h"

namespace app {

constexpr int EXIT_BAD_ARGUMENTS = 2;

// "quillfin 1.0.0"
inline std::string version_line(const std::string& program) { return program + " " + QUILLFIN_VERSION; }

// The message in one line, whatever it holds.
inline std::string one_line(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

inline void tell_error(const std::string& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), one_line(message).c_str());
}

// Adds --version to the app (its name set already).
inline void add_version_flag(CLI::App& app) { app.set_version_flag("--version", version_line(app.get_name())); }

// Parses the arguments. Empty when the program goes on; otherwise the exit
// status, with the help, the version or the error already written.
inline std::optional<int> parse_arguments(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
    return std::nullopt;
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help() << std::flush;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help("", CLI::AppFormatMode::All) << std::flush;
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << std::endl;
  } catch (const CLI::ParseError& e) {
    tell_error(app.get_name(), std::string(e.what()) + " (" + app.get_name() + " --help lists the options)");
    return EXIT_BAD_ARGUMENTS;
  }
  return std::cout ? 0 : 1;
}

}  // namespace app

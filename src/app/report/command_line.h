// The frame every quillfin-report command runs in: a command's callback leaves
// its Result, and run() writes it out whole, or its one line of error.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "parse_arguments.h"

namespace report {

// Bad input: one line on stderr, nothing on stdout.
constexpr int EXIT_BAD_INPUT = app::EXIT_BAD_ARGUMENTS;

struct Result {
  int status = 0;
  std::string output;  // written to stdout in one piece when status is 0
  std::string error;   // one line for stderr otherwise (without the newline)
};

inline Result bad_input(std::string message) { return {EXIT_BAD_INPUT, {}, std::move(message)}; }

// A job that was started but failed (a file that cannot be written): one
// line on stderr, exit status 1.
constexpr int EXIT_JOB_FAILED = 1;
inline Result job_failed(std::string message) { return {EXIT_JOB_FAILED, {}, std::move(message)}; }

// Parses the command line, which runs the chosen command's callback, and
// writes its result. Returns the exit status.
int run(CLI::App& app, int argc, char** argv, Result& result);
// The whole program: every command on the app, then run().
int run_command_line(int argc, char** argv);

// One registration function per command; each adds its subcommand to the app
// and makes its callback fill the result.
void register_events_command(CLI::App& app, Result& result);
void register_places_command(CLI::App& app, Result& result);
void register_print_command(CLI::App& app, Result& result);
void register_curve_command(CLI::App& app, Result& result);
void register_chart_command(CLI::App& app, Result& result);
void register_best_command(CLI::App& app, Result& result);

}  // namespace report

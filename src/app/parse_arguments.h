// The command-line frame both programs share: --help and --version answered
// on standard output, anything not understood told in one line on standard
// error with exit status 2. Nothing here touches the terminal.
//
// The help lists each option once, as its manual page writes it
// ("--profile FILE", "--format text|json|csv"), and an error names the
// option and what it takes in the program's own words.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

constexpr int EXIT_BAD_ARGUMENTS = 2;

// "program: message" on standard error, the message in one line whatever it
// holds.
void tell_error(const std::string& program, const std::string& message);

// The one rule for every number option: decimal digits only, with a sign
// where the option allows negatives; no blanks, no other base. False for
// anything else, an empty text and a number too large for an int.
bool parse_number(std::string_view text, bool sign_allowed, int& value);

// "a, b or c"; with joint "; " and last_joint "; ", "a; b; c".
std::string word_list(const std::vector<std::string>& words, const char* last_joint = " or ",
                      const char* joint = ", ");

// The checks of option values. A refused value is told after the option's
// name: "--year takes a year from 1900 to 2100, not "abc"".
CLI::Validator takes(std::string what, std::function<bool(const std::string&)> accepts);
CLI::Validator takes_number_in(std::string what, int low, int high);
CLI::Validator takes_one_of(std::vector<std::string> words);
CLI::Validator takes_not_empty(std::string what);

// Sets up the help of the app and its commands: "-h, --help", an option's
// value by the name its manual page gives it, "(required)" in the words
// where it is, every line within 79 columns, broken between words; and the
// help and version flags in our words. The app's name is set already.
void set_up_help(CLI::App& app, bool with_version = true);

// Parses the arguments. Empty when the program goes on; otherwise the exit
// status, with the help, the version or the error already written (a help or
// a version that could not be written is told on standard error, status 1).
std::optional<int> parse_arguments(CLI::App& app, int argc, char** argv);

}  // namespace app

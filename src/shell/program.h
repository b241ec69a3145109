// The interactive program from start-up to quit: the saved terminal screen,
// the blue framed screen with its status lines, the main menu loop, and the
// screen given back as it was.
#pragma once

#include <string>

#include "selection/selection.h"
#include "shell/profile.h"

namespace shell {

// What the command line chose.
struct ProgramOptions {
  std::string profile_path = PROFILE_FILE_NAME;  // read at start-up, written at quit
  int year = selection::PREDICTION_YEAR;          // of the predictions
};

// How the program ended: status 1 when the profile could not be written at
// start-up or at quit, with the message for standard error, to be printed
// once the terminal is the user's again (empty when there is none).
struct ProgramEnd {
  int status = 0;
  std::string message;
};

// Start-up, the main menu loop and the quit sequence.
ProgramEnd program_run(const ProgramOptions& options = {});

}  // namespace shell

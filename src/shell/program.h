// The interactive program from start-up to quit: the saved terminal screen,
// the blue framed screen with its status lines, the main menu loop, and the
// screen given back as it was.
#pragma once

#include <string>

#include "shell/profile.h"

namespace shell {

// What the command line chose.
struct ProgramOptions {
  std::string profile_path = PROFILE_FILE_NAME;  // read at start-up, written at quit
};

// Start-up, the main menu loop and the quit sequence. Returns the message for
// standard output, to be printed once the terminal is the user's again (empty
// when there is none).
std::string program_run(const ProgramOptions& options = {});

}  // namespace shell

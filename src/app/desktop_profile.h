// Where the program started from the desktop entry keeps its profile: a
// launcher starts it in whatever directory it likes, so the profile lives
// in the user's configuration directory instead of the current one.
#pragma once

#include <string>

namespace app {

// The directory: $XDG_CONFIG_HOME/quillfin, or ~/.config/quillfin where
// that is not set or not an absolute path (which the desktop's rules say to
// ignore). The home is $HOME, or the password file's where that is not an
// absolute path either. Empty when there is no home to be found.
std::string desktop_profile_directory(const char* config_home, const char* home);

// Makes the directory and any missing parents, for the user alone (0700),
// as the desktop's rules ask for configuration directories. False with the
// reason when one cannot be made or is not a directory.
bool make_profile_directory(const std::string& directory, std::string& error);

}  // namespace app

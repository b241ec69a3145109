/*
 * Finds the per-user directory that holds the profile, then creates it level by level. The first
 * function only builds a path and returns an empty string when no absolute home is known, so the
 * caller has to test for that before passing the result to the second.
 */
#include "desktop_profile.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

namespace {

bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::string desktop_profile_directory(const char* config_home, const char* home) {
  if (absolute(config_home)) return std::string(config_home) + "/quillfin";
  if (!absolute(home)) {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (!absolute(home)) return {};
  return std::string(home) + "/.config/quillfin";
}

bool make_profile_directory(const std::string& directory, std::string& error) {
  // Each level from the top, so that every missing one is made 0700.
  for (std::size_t end = directory.find('/', 1);; end = directory.find('/', end + 1)) {
    const std::string level = directory.substr(0, end);
    // EEXIST is accepted because upper levels usually exist already; they keep their mode. It also
    // covers a plain file of that name, hence the stat after the loop.
    if (!level.empty() && level.back() != '/' && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make the directory \"" + level + "\" for the profile (" + std::strerror(errno) + ")";
      return false;
    }
    if (end == std::string::npos) break;
  }
  struct stat made {};
  if (::stat(directory.c_str(), &made) != 0 || !S_ISDIR(made.st_mode)) {
    error = "\"" + directory + "\" is not a directory, and the profile is kept in it";
    return false;
  }
  return true;
}

}  // namespace app

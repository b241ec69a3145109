#include "shell/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "places/places_db.h"
#include "platform/file_replace.h"
#include "platform/pc.h"
#include "shell/user_choices.h"

namespace shell {

namespace {

std::string quoted(const char* path) { return std::string("\"") + path + "\""; }

// The profile's location (which its reader has already brought into range
// and derived the place's names and coordinates from), printer choice and
// special places become the program's; the selection's date stays.
void take_profile(const profile::Profile& p, UserChoices& choices) {
  selection::Selection location = p.location;
  const selection::Selection& s = choices.selection;
  location.year = s.year;
  location.month = s.month;
  location.day = s.day;
  location.first_weekday = s.first_weekday;
  choices.selection = std::move(location);
  choices.special_places = p.special_places;
  choices.printer_choice = p.printer;
}

std::vector<places::SpecialPlace> places_of(const places::SpecialPlaces& list) {
  return {list.slots.begin(), list.slots.begin() + list.count};
}

// The profile's file as this run last read or wrote it: another run that
// wrote it meanwhile is noticed at quit.
struct KnownProfile {
  std::string path;  // empty: none
  std::uint64_t digest = 0;
  std::vector<places::SpecialPlace> places;
};
KnownProfile known;


bool same_place(const places::SpecialPlace& a, const places::SpecialPlace& b) {
  return std::strcmp(a.name, b.name) == 0 && a.latitude == b.latitude && a.longitude == b.longitude &&
         a.time_zone == b.time_zone;
}

bool holds(const std::vector<places::SpecialPlace>& list, const places::SpecialPlace& p) {
  return std::any_of(list.begin(), list.end(), [&](const places::SpecialPlace& q) { return same_place(p, q); });
}

}  // namespace

profile::Profile current_profile(const UserChoices& choices) {
  profile::Profile p;
  p.location = choices.selection;
  p.printer = choices.printer_choice;
  p.special_places = choices.special_places;
  return p;
}

void profile_parse(std::string_view text, UserChoices& choices) {
  take_profile(profile::profile_parse(text), choices);
}

bool profile_read(const char* path, UserChoices& choices, std::string* reason) {
  profile::Profile read;
  std::string why;
  const profile::ProfileRead result = profile::profile_read(path, read, why);
  take_profile(read, choices);
  if (result == profile::ProfileRead::Failed) {
    // Not written over at quit, where it could not be read.
    known = {};
    if (reason) *reason = why;
    return false;
  }
  known = {path, read.digest, places_of(choices.special_places)};
  return true;
}

std::size_t profile_format(const UserChoices& choices, std::span<char> buffer) {
  return profile::profile_format(current_profile(choices), buffer);
}

namespace {

// What a signal that ends the program writes, and where: the running
// program's choices, from profile_open_for_write to profile_close. The
// shutdown hook can reach nothing else.
struct ShutdownProfile {
  std::string path;
  UserChoices* choices = nullptr;
};
ShutdownProfile shutdown_profile;

platform::ShutdownReport write_on_shutdown() {
  if (!shutdown_profile.choices) return {};
  // profile_quit ends the hook's record: its own copy of the path.
  const std::string path = shutdown_profile.path;
  return profile_quit(path.c_str(), *shutdown_profile.choices);
}

}  // namespace

bool profile_open_for_write(const char* path, UserChoices& choices, std::string* reason) {
  std::string target, error;
  if (!platform::replace_check(path, profile::PROFILE_RULES, target, error)) {
    if (reason) *reason = quoted(path) + " " + error;
    return false;
  }
  // A missing profile is made now, empty, so that a quit can be sure to
  // write it; an existing one is only tried for writing, never emptied.
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST)
    fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
    errno = EINVAL;
  }
  if (fd < 0) {
    if (reason) *reason = quoted(path) + " cannot be written: " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  // A closed terminal or a kill writes the profile too, as a quit does.
  shutdown_profile = {path, &choices};
  platform::on_shutdown(write_on_shutdown);
  return true;
}

void profile_close() {
  platform::remove_shutdown_hook(write_on_shutdown);
  shutdown_profile = {};
}

namespace {

// Another run wrote the file since this one read it: the special places it
// added are kept along with this run's, where they fit. False when they do
// not all fit; note tells the user what happened either way.
bool take_in_other_runs_places(const char* path, places::SpecialPlaces& special_places, std::string& note) {
  if (known.path != path) return true;
  profile::Profile disk;
  std::string ignored;
  if (profile::profile_read(path, disk, ignored) != profile::ProfileRead::Read) return true;
  if (disk.digest == known.digest) return true;
  const std::vector<places::SpecialPlace> on_disk = places_of(disk.special_places);
  const std::vector<places::SpecialPlace> ours = places_of(special_places);
  std::vector<places::SpecialPlace> added;
  for (const places::SpecialPlace& p : on_disk)
    if (!holds(known.places, p) && !holds(ours, p) && !holds(added, p)) added.push_back(p);
  note = quoted(path) + " was changed by another run of the program meanwhile";
  if (ours.size() + added.size() > static_cast<std::size_t>(places::MAX_SPECIAL_PLACES)) return false;
  std::string names;
  for (const places::SpecialPlace& p : added) {
    special_places.slots[special_places.count++] = p;
    names += (names.empty() ? "\"" : ", \"") + std::string(p.name) + "\"";
  }
  note += added.empty() ? ": this run's choices are written over it."
                        : ": the special places it added (" + names + ") are kept along with this run's.";
  return true;
}

}  // namespace

bool profile_write(const char* path, UserChoices& choices, std::string* reason, platform::OldFile* left,
                   std::string* note) {
  std::string told;
  std::string target = path;
  if (!take_in_other_runs_places(path, choices.special_places, told)) {
    // Both runs' places do not fit in one file: the other run's file stays,
    // and this run's goes beside it.
    target += ".new";
    told += ", and the special places of both runs do not fit in one file: it is left as that run wrote "
            "it, and this run's profile is written to " + quoted(target.c_str()) + ".";
  }
  if (note) *note = told;
  char text[PROFILE_TEXT_MAX];
  const std::size_t size = profile_format(choices, text);
  std::string error;
  platform::OldFile at_target = platform::OldFile::Kept;
  const bool written =
      platform::replace_file(target, std::string_view(text, size), profile::PROFILE_RULES, error, &at_target);
  // Written beside it or not, the other run's file at path is as it was.
  if (left) *left = target == path ? at_target : platform::OldFile::Kept;
  if (written) {
    if (target == path) {
      known = {path, profile::profile_parse(std::string_view(text, size)).digest,
               places_of(choices.special_places)};
    }
    return true;
  }
  if (reason) *reason = quoted(target.c_str()) + " " + error;
  return false;
}

platform::ShutdownReport profile_quit(const char* path, UserChoices& choices) {
  // A full disk, say: what this run chose is lost, and the user is told,
  // with what the file holds now.
  std::string reason, note;
  platform::OldFile left = platform::OldFile::Kept;
  const bool written = profile_write(path, choices, &reason, &left, &note);
  profile_close();
  if (!written) {
    // Nothing at its name is a file gone: it was there when this run
    // opened it for writing (made then if missing).
    const bool gone = left == platform::OldFile::Missing || left == platform::OldFile::Absent;
    const char* what_is_left = left == platform::OldFile::Kept ? "the file keeps what it held before"
                               : gone                          ? "the file is no longer there"
                                                               : "the file could not be put back as it was";
    return {1, reason + ". What was chosen in this run is not saved; " + what_is_left + ".\n"};
  }
  // Another run wrote the file meanwhile: what was done with its places.
  if (!note.empty()) return {0, note + "\n"};
  return {};
}

}  // namespace shell

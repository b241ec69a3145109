// The interactive program's profile file (profile/profile_file.h): read
// into the program's selection, printer choice and special places at
// start-up, written from them at quit.
//
// Start-up: profile_read(), then profile_open_for_write() (false: the
// program shows its "couldn't create" message at quit instead of running).
// Quit: profile_write(). The file is never emptied while the program runs:
// the writer puts the new text into a new file of the same directory and
// renames it over the old one (platform/file_replace.h), so a crash, a kill
// or a full disk keeps the last file. A profile that is a link has the file
// it leads to replaced; one that is not a regular file (a directory, a
// named pipe, a device, a link to nothing) is neither read nor written.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_replace.h"
#include "platform/pc.h"
#include "profile/profile_file.h"
#include "shell/user_choices.h"

namespace shell {

using profile::PROFILE_FILE_NAME;
using profile::PROFILE_TEXT_MAX;

// Reads the profile into the choices: the selection's region, area and
// place with the rest of the location the profile's reader derived from
// them (apply_place_selection), the special places, and the printer choice. A missing or unreadable file, or one
// that is not a regular file, gives the defaults: location 0/0/0, printer
// 46, port "LPT1", no special places. Bad values are replaced silently; bad
// place lines are dropped. Lines may end in LF, CR LF or CR. False when a
// file is there that could not be read (a directory, a device, a file its
// permissions keep from us), with the reason as a line about path in
// reason: such a file is then not written over at quit.
bool profile_read(const char* path, UserChoices& choices, std::string* reason = nullptr);

// The same from a text already in memory.
void profile_parse(std::string_view text, UserChoices& choices);

// The choices as a profile.
profile::Profile current_profile(const UserChoices& choices);

// The start-up check that the profile can be written at quit: creates the
// file when it is missing, never empties it. False when it cannot, with the
// reason as a line about path in reason ("\"userpro.fil\" is a named pipe,
// not a regular file"). When it can, the profile is also written when the
// program is ended from outside (its terminal closed, SIGTERM, SIGHUP),
// through the platform's shutdown hooks, from choices, until profile_close.
bool profile_open_for_write(const char* path, UserChoices& choices, std::string* reason = nullptr);
// The end of the shutdown hooks' write, once the program has written its
// profile at quit (or will not).
void profile_close();

// Writes the choices' selection, printer choice and special places. False
// when the file could not be written, with the reason as a line about path
// in reason and what is left at path in left. When another run wrote the
// file since this one read it, the special places that run added are kept
// along with this run's (or, where both do not fit, this run's profile
// goes beside it, to path + ".new"); note then says so, and is empty
// otherwise.
bool profile_write(const char* path, UserChoices& choices, std::string* reason = nullptr,
                   platform::OldFile* left = nullptr, std::string* note = nullptr);

// The quit's write: profile_write, then profile_close, with what the user
// is to be told once the terminal is theirs again - status 1 and why, when
// the file could not be written, with what it holds now; status 0 and what
// was done with another run's places, when another run wrote it.
platform::ShutdownReport profile_quit(const char* path, UserChoices& choices);

// The text profile_write puts into the file; returns its length (it is cut
// to fit buffer, NUL-terminated when there is room).
std::size_t profile_format(const UserChoices& choices, std::span<char> buffer);

}  // namespace shell

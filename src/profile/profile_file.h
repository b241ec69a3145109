// The profile file "userpro.fil": the location (region, area and place
// letters), the printer model and port, and the user's special places, kept
// from one run to the next. Read into a Profile value and written from one;
// the interactive program keeps the one it runs with, the command line reads
// its special places.
//
//   A B C  46 LPT1        LAT    LON  TimeZone
//   ........NAME........ ##,## ###,## ##
//   North Pond           44,21 100,05  7
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "places/places_db.h"
#include "platform/file_replace.h"
#include "selection/printer_choice.h"
#include "selection/selection.h"

namespace profile {

constexpr const char* PROFILE_FILE_NAME = "userpro.fil";
constexpr const char* PROFILE_HEADER_LINE = "........NAME........ ##,## ###,## ##";
// The writer's text never exceeds this; the reader keeps no more than
// PROFILE_LINE_MAX bytes of a line (the lines it writes have 44).
constexpr std::size_t PROFILE_TEXT_MAX = 2048;
constexpr std::size_t PROFILE_LINE_MAX = 1024;

// The profile's file as the writer treats it: a link is followed to the
// file it names, which is replaced (the link stays); anything but a
// regular file is refused; a new profile is 0644 less the umask.
constexpr platform::ReplaceRules PROFILE_RULES{
    .follow_links = true, .write_special = false, .new_mode = 0644};

struct Profile {
  // The region, area and place (brought into range, onto a place that can
  // be chosen) and what they stand for; the date fields are left alone.
  selection::Selection location;
  selection::PrinterChoice printer;
  places::SpecialPlaces special_places;
  // What was taken of the text (up to where nothing more was wanted), in a
  // 64-bit FNV-1a digest: two texts that read the same give the same one.
  std::uint64_t digest = 0;
};

// A text as the reader takes it. Missing values give the defaults: location
// 0/0/0, printer 46, port "LPT1", no special places. Bad values are replaced
// silently; bad place lines are dropped. Lines may end in LF, CR LF or CR; a
// byte-order mark and a Ctrl-Z with all after it are no text.
Profile profile_parse(std::string_view text);

enum class ProfileRead { Read, Missing, Failed };

// The file at path into profile (the defaults when it is missing). Failed,
// with the reason as a line about path in reason, when a file is there that
// could not be read (a directory, a device, a file its permissions keep from
// us); profile then holds what was read before the failure. Only a regular
// file is read.
ProfileRead profile_read(const char* path, Profile& profile, std::string& reason);

// The text of a profile; returns its length (it is cut to fit buffer,
// NUL-terminated when there is room).
std::size_t profile_format(const Profile& profile, std::span<char> buffer);

}  // namespace profile
